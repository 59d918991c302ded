// The page of the web face: draws the window from the design table that the
// core module hands over, forwards every event to the core's event
// procedures, and does what the core asks through the `page` object below.
// No rule, figure, message or pattern is written here: they all come from the
// core (rotamet-core.js, the program's C++ compiled to WebAssembly). Every
// text goes into the page as text (textContent, value), never as HTML.
import createCore from './rotamet-core.js';

// ---- The user's pumps: the pump file's text, kept in the browser's
// IndexedDB under one key. Every failure comes back with its cause.
const DB = { name: 'rotamet', store: 'file', key: 'pompe.csv' };
function openDb() {
  return new Promise((resolve, reject) => {
    const request = indexedDB.open(DB.name, 1);
    request.onupgradeneeded = () => request.result.createObjectStore(DB.store);
    request.onsuccess = () => resolve(request.result);
    request.onerror = () => reject(request.error);
    request.onblocked = () => reject(new Error('archivio bloccato da un\'altra scheda'));
  });
}
async function readPumpFile() {
  const db = await openDb();
  return new Promise((resolve, reject) => {
    const request = db.transaction(DB.store).objectStore(DB.store).get(DB.key);
    request.onsuccess = () => resolve(typeof request.result === 'string' ? request.result : '');
    request.onerror = () => reject(request.error);
  });
}
async function writePumpFile(text) {
  const db = await openDb();
  await new Promise((resolve, reject) => {
    const tx = db.transaction(DB.store, 'readwrite');
    tx.objectStore(DB.store).put(text, DB.key);
    tx.oncomplete = () => resolve();
    tx.onerror = () => reject(tx.error);
    tx.onabort = () => reject(tx.error || new Error('scrittura annullata'));
  });
}
// Read while the core loads.
const pumpFileRead = readPumpFile();
pumpFileRead.catch(() => {});

function causeOf(error) {
  if (error && error.name === 'QuotaExceededError') return 'lo spazio del browser per questo sito è pieno';
  return `${(error && error.name) || 'Error'}: ${(error && error.message) || error}`;
}

const core = await createCore();
const byId = (id) => document.getElementById(id);
const win = core.window();

// ---- Message boxes: modal, one at a time, in the order they come.
const boxes = [];
function showNextBox() {
  const dialog = byId('msgBox');
  if (dialog.open || boxes.length === 0) return;
  const { icon, text, title } = boxes.shift();
  byId('msgBoxTitle').textContent = title;
  byId('msgBoxText').textContent = text;
  byId('msgBoxIcon').className = icon;
  dialog.dataset.title = title;
  dialog.showModal();
  byId('msgBoxOK').focus();
}
let pendingFocus = null;
function focusPending() {
  if (!pendingFocus) return;
  byId(pendingFocus).focus();
  byId(pendingFocus).select();
  pendingFocus = null;
}
// A box closed: the focus goes where the core asked, and the next box shows.
// OK does it at once; Escape through the close event, a task later.
function boxClosed() {
  focusPending();
  showNextBox();
}
byId('msgBoxOK').addEventListener('click', () => {
  byId('msgBox').close();
  boxClosed();
});
byId('msgBox').addEventListener('close', boxClosed);

// ---- The pump list: a text with a drop-down list of codes.
let listOpen = false;
function setListOpen(open) {
  listOpen = open;
  byId('cboCodice_elenco').hidden = !open;
  byId('cboCodice').setAttribute('aria-expanded', String(open));
}

// A label's new text goes into its text node: no node made or dropped.
function writeText(e, text) {
  const node = e.firstChild;
  if (node && node.nodeType === Node.TEXT_NODE && !node.nextSibling) {
    if (node.nodeValue !== text) node.nodeValue = text;
  } else if (e.textContent !== text) {
    e.textContent = text;
  }
}

// ---- What the core asks of the page.
const page = {
  text(id) {
    const e = byId(id);
    return e instanceof HTMLInputElement ? e.value : e.textContent;
  },
  setText(id, text) {
    const e = byId(id);
    if (e instanceof HTMLInputElement) {
      if (e.value !== text) e.value = text;
    } else {
      writeText(e, text);
    }
  },
  // The labels' texts ('t'), their spoken names ('n') and tooltips ('p')
  // written by one event procedure, each as kind, id, ":", the text's
  // length, ":" and the text.
  write(writes) {
    for (let i = 0; i < writes.length;) {
      const kind = writes[i];
      const idEnd = writes.indexOf(':', i + 1);
      const lengthEnd = writes.indexOf(':', idEnd + 1);
      const end = lengthEnd + 1 + Number(writes.slice(idEnd + 1, lengthEnd));
      const e = byId(writes.slice(i + 1, idEnd));
      const text = writes.slice(lengthEnd + 1, end);
      i = end;
      if (kind === 't') writeText(e, text);
      else if (kind === 'n') e.setAttribute('aria-label', text);
      else e.title = text;
    }
  },
  checked(id) { return byId(id).checked; },
  setChecked(id) { byId(id).checked = true; },
  setSelection(id, start, length) { byId(id).setSelectionRange(start, start + length); },
  setColour(id, css) {
    const e = byId(id);
    (e.labels && e.labels.length ? e.labels[0] : e).style.color = css;
  },
  setFill(id, css) { byId(id).style.backgroundColor = css || 'ButtonFace'; },
  setWidth(id, px, twips) {
    const e = byId(id);
    e.style.width = `${Math.max(0, Math.round(px))}px`;
    e.dataset.twips = String(twips);
  },
  setItems(id, codes, index) {
    const list = byId(`${id}_elenco`);
    const items = codes.map((code, i) => {
      const li = document.createElement('li');
      li.id = `${id}_voce_${i}`;
      li.setAttribute('role', 'option');
      li.setAttribute('aria-selected', String(i === index));
      li.textContent = code;
      return li;
    });
    list.replaceChildren(...items);
  },
  box(icon, text, title) {
    boxes.push({ icon, text, title });
    showNextBox();
  },
  measure(font, points, bold, text) {
    // In twips: the font at 20 px per point measures in twips directly.
    measuring.font = `${bold ? '700' : '400'} ${points * 20}px "${font}"`;
    const m = measuring.measureText(text);
    return [m.width, m.fontBoundingBoxAscent + m.fontBoundingBoxDescent, m.fontBoundingBoxAscent];
  },
  printPage(ops) {
    drawPage(ops);
    window.print();
  },
  question(text, title) {
    byId('qBoxTitle').textContent = title;
    byId('qBoxText').textContent = text;
    byId('qBox').dataset.title = title;
    byId('qBox').showModal();
    byId('qBoxSi').focus();
  },
  pumpDialog(title, texts) {
    byId('dlgPompaTitle').textContent = title;
    byId('dlgPompa').dataset.title = title;
    pumpFields.forEach((f, i) => { byId(f.id).value = texts[i]; });
    byId('dlgPompa').showModal();
    byId(pumpFields[0].id).focus();
    byId(pumpFields[0].id).select();
  },
  closePumpDialog() { byId('dlgPompa').close(); },
  focusPumpField(index) {
    pendingFocus = pumpFields[index].id;
    if (!byId('msgBox').open) focusPending();
  },
  download(name, text) {
    const url = URL.createObjectURL(new Blob([text], { type: 'text/csv;charset=utf-8' }));
    const a = document.createElement('a');
    a.href = url;
    a.download = name;
    document.body.append(a);
    a.click();
    a.remove();
    setTimeout(() => URL.revokeObjectURL(url), 10000);
  },
  chooseFile() {
    const input = byId('fileImporta');
    input.value = '';
    input.click();
  },
  importDialog(d) { showImportDialog(d); },
  closeImportDialog() { byId('dlgImporta').close(); },
  store(text) {
    writePumpFile(text).then(() => core.stored(true, ''), (error) => core.stored(false, causeOf(error)));
  },
  today() {
    const d = new Date();
    const two = (n) => String(n).padStart(2, '0');
    return `${two(d.getDate())}/${two(d.getMonth() + 1)}/${d.getFullYear()}`;
  },
};

// ---- The printed page: what the printing procedure drew on the page's
// printer, as SVG in twips on an A4 sheet, shown only when printing.
const measuring = document.createElement('canvas').getContext('2d');
const SVG = 'http://www.w3.org/2000/svg';

function drawPage(ops) {
  const svg = document.createElementNS(SVG, 'svg');
  svg.setAttribute('viewBox', '0 0 11906 16838');
  svg.setAttribute('id', 'paginaSvg');
  for (const op of ops) {
    if ('text' in op) {
      const t = document.createElementNS(SVG, 'text');
      t.setAttribute('x', op.x);
      t.setAttribute('y', op.y + op.ascent);
      t.setAttribute('font-family', op.font);
      t.setAttribute('font-size', op.points * 20);
      t.setAttribute('font-weight', op.bold ? '700' : '400');
      t.setAttribute('fill', op.colour);
      t.textContent = op.text;
      svg.append(t);
    } else {
      const l = document.createElementNS(SVG, 'line');
      for (const k of ['x1', 'y1', 'x2', 'y2']) l.setAttribute(k, op[k]);
      l.setAttribute('stroke', op.colour);
      l.setAttribute('stroke-width', op.width);
      svg.append(l);
    }
  }
  byId('paginaStampa').replaceChildren(svg);
}

// ---- Drawing the window from the design table.
function px(v) { return `${v}px`; }

function place(e, row) {
  e.style.left = px(row.left);
  e.style.top = px(row.top);
  e.style.width = px(row.width);
  e.style.height = px(row.height);
}

function styleText(e, row) {
  e.style.fontFamily = `"${row.font}", sans-serif`;
  e.style.fontSize = px(row.fontPx);
  e.style.fontWeight = row.bold ? '700' : '400';
  e.style.textAlign = row.align;
  if (row.fore) e.style.color = row.fore;
  if (row.back) e.style.backgroundColor = row.back;
  if (row.toolTip) e.title = row.toolTip;
}

function build() {
  const frmMain = byId('frmMain');
  frmMain.style.width = px(win.width);
  frmMain.style.height = px(win.height);
  frmMain.setAttribute('aria-label', win.title);
  document.title = win.title;
  const containers = { frmMain };
  const stepOf = Object.fromEntries(win.stepButtons.map((s) => [s.button, s]));

  for (const row of JSON.parse(core.designTable())) {
    let e;
    switch (row.kind) {
      case 'frame':
        e = document.createElement('div');
        e.className = 'frame contenitore';
        containers[row.name] = e;
        if (row.name === 'Frame1') e.setAttribute('aria-hidden', 'true');
        break;
      case 'label':
        e = document.createElement('div');
        e.className = row.wordWrap ? 'label a-capo' : 'label';
        e.textContent = row.caption;
        if (row.name === 'lblValori') {
          e.setAttribute('role', 'status');
          e.setAttribute('aria-live', 'off');
          // When the figures are first on the screen, for make bench-web.
          e.setAttribute('elementtiming', 'risultati');
        }
        break;
      case 'textbox':
        e = document.createElement('input');
        e.type = 'text';
        e.className = 'textbox';
        e.value = row.caption;
        e.inputMode = row.inputMode;
        e.autocomplete = 'off';
        e.spellcheck = false;
        if (row.maxTyped > 0) e.maxLength = row.maxTyped;
        break;
      case 'combobox': {
        e = document.createElement('div');
        e.className = 'combo';
        const input = document.createElement('input');
        input.type = 'text';
        input.id = row.id;
        input.autocomplete = 'off';
        input.spellcheck = false;
        input.setAttribute('role', 'combobox');
        input.setAttribute('aria-controls', `${row.id}_elenco`);
        input.setAttribute('aria-expanded', 'false');
        const open = document.createElement('button');
        open.type = 'button';
        open.id = `${row.id}_apri`;
        open.tabIndex = -1;
        open.setAttribute('aria-label', 'Apri elenco');
        const list = document.createElement('ul');
        list.id = `${row.id}_elenco`;
        list.className = 'elenco';
        list.setAttribute('role', 'listbox');
        list.hidden = true;
        e.append(input, open);
        place(e, row);
        styleText(e, row);
        if (row.toolTip) input.title = row.toolTip;
        if (row.spokenName) input.setAttribute('aria-label', row.spokenName);
        if (row.tabOrder > 0) input.tabIndex = row.tabOrder;
        containers[row.container].append(e);
        list.style.left = px(row.left);
        list.style.top = px(row.top + row.height);
        list.style.width = px(row.width);
        list.style.font = `${row.fontPx}px "${row.font}", sans-serif`;
        containers[row.container].append(list);
        continue;
      }
      case 'option': {
        e = document.createElement('label');
        e.className = 'option';
        const input = document.createElement('input');
        input.type = 'radio';
        input.name = row.name;
        input.id = row.id;
        input.value = String(row.index);
        if (row.tabOrder > 0) input.tabIndex = row.tabOrder;
        const caption = document.createElement('span');
        caption.textContent = row.caption;
        e.append(input, caption);
        place(e, row);
        styleText(e, row);
        containers[row.container].append(e);
        continue;
      }
      case 'button':
        e = document.createElement('button');
        e.type = 'button';
        e.className = 'button';
        e.textContent = row.caption;
        if (stepOf[row.name]) e.classList.add('freccia', stepOf[row.name].up ? 'su' : 'giu');
        break;
      case 'shape':
        e = document.createElement('div');
        e.className = 'shape';
        break;
      case 'line':
        // x1, y1, x2, y2
        e = document.createElement('div');
        e.className = 'line';
        e.id = row.id;
        e.style.left = px(row.left);
        e.style.top = px(row.top);
        e.style.width = px(Math.max(1, row.width - row.left));
        e.style.height = px(Math.max(1, row.height - row.top));
        e.style.backgroundColor = row.fore;
        containers[row.container].append(e);
        continue;
      default:
        continue;
    }
    e.id = row.id;
    place(e, row);
    styleText(e, row);
    if (row.spokenName) e.setAttribute('aria-label', row.spokenName);
    if (row.tabOrder > 0) e.tabIndex = row.tabOrder;
    containers[row.container].append(e);
  }
}

// ---- Scaling: on a screen narrower than the window the window shrinks as a
// whole, keeping its layout.
function fit() {
  const scale = Math.min(1, document.documentElement.clientWidth / win.width);
  byId('frmMain').style.transform = scale < 1 ? `scale(${scale})` : '';
  const scaler = byId('scaler');
  scaler.style.width = px(win.width * scale);
  scaler.style.height = px(win.height * scale);
}

// ---- Events, forwarded to the core.

// A typed character goes through the field's key rule first: the field
// takes what the rule leaves (nothing for 0). Pasting is not filtered.
function filterTyping(field, changed) {
  field.addEventListener('beforeinput', (event) => {
    if (event.inputType !== 'insertText' || event.data === null) return;
    let taken = '';
    for (const ch of event.data) {
      const code = core.keyPress(field.id, ch.codePointAt(0));
      if (code !== 0) taken += String.fromCodePoint(code);
    }
    if (taken === event.data) return;
    event.preventDefault();
    const start = field.selectionStart;
    const end = field.selectionEnd;
    if (field.maxLength >= 0 && field.value.length - (end - start) + taken.length > field.maxLength) return;
    if (taken === '') return;
    field.setRangeText(taken, start, end, 'end');
    if (changed) changed();
  });
}

function wire() {
  // The speed field: every change runs the calculation; entering it selects
  // its text, and the click that entered keeps that selection.
  const speed = byId('txtGiriMinuto');
  filterTyping(speed, () => core.speedChanged());
  speed.addEventListener('input', () => core.speedChanged());
  let entered = false;
  speed.addEventListener('focus', () => { entered = true; core.speedFocus(); });
  speed.addEventListener('mouseup', (event) => {
    if (entered) event.preventDefault();
    entered = false;
  });
  speed.addEventListener('keydown', () => { entered = false; });

  // The three conversion fields: Enter runs the calculation.
  for (const id of ['txtAngolo', 'txtMillisecondi', 'txtMillimetri']) {
    const field = byId(id);
    filterTyping(field, null);
    field.addEventListener('keydown', (event) => {
      if (event.key === 'Enter') {
        event.preventDefault();
        core.keyPress(id, 13);
      }
    });
  }

  for (const s of win.stepButtons) byId(s.button).addEventListener('click', () => core.stepClick(s.button));
  byId('cmdCalcola').addEventListener('click', () => core.calcola());
  byId('cmdStampa').addEventListener('click', () => stampa());

  for (let i = 0; i < 3; ++i) byId(`optAlzataGiro_${i}`).addEventListener('click', () => core.optionClick(i));

  // The pump list.
  const combo = byId('cboCodice');
  const list = byId('cboCodice_elenco');
  combo.addEventListener('keydown', (event) => {
    if (event.key === 'Enter') {
      event.preventDefault();
      setListOpen(false);
      core.pumpEnter();
    } else if (event.key === 'ArrowDown' || event.key === 'ArrowUp') {
      event.preventDefault();
      if (event.altKey) setListOpen(!listOpen);
      else core.pumpStep(event.key === 'ArrowDown' ? 1 : -1);
    } else if (event.key === 'Escape' && listOpen) {
      setListOpen(false);
    }
  });
  combo.addEventListener('blur', () => {
    setListOpen(false);
    core.pumpLeft();
  });
  byId('cboCodice_apri').addEventListener('mousedown', (event) => {
    event.preventDefault(); // the focus stays in the text
    if (document.activeElement !== combo) combo.focus();
    setListOpen(!listOpen);
  });
  list.addEventListener('mousedown', (event) => event.preventDefault());
  list.addEventListener('click', (event) => {
    const item = event.target.closest('li');
    if (!item) return;
    setListOpen(false);
    core.pumpChosen([...list.children].indexOf(item));
  });

  // F1 and the help button: the manual, at the section of the control that
  // has the focus, or of the box that is open.
  document.addEventListener('keydown', (event) => {
    if (event.key !== 'F1') return;
    event.preventDefault();
    const open = ['msgBox', 'qBox'].map(byId).find((d) => d.open);
    const focus = byId('dlgImporta').open ? 'dlgImporta' : (document.activeElement && document.activeElement.id) || '';
    openHelp(core.topic(open ? open.dataset.title : focus));
  });
  byId('cmdGuida').addEventListener('click', () => openHelp(core.topic('frmMain')));
  byId('frmGuidaChiudi').addEventListener('click', () => byId('frmGuida').close());

  window.addEventListener('resize', fit);

  // The list's menu: right click, a long press, or the menu key.
  combo.addEventListener('contextmenu', (event) => {
    event.preventDefault();
    openMenu(event.clientX, event.clientY);
  });
  document.addEventListener('mousedown', (event) => {
    if (!byId('mnuPompe').hidden && !byId('mnuPompe').contains(event.target)) closeMenu();
  });
  byId('mnuPompe').addEventListener('keydown', (event) => {
    const items = [...byId('mnuPompe').children];
    const at = items.indexOf(document.activeElement);
    if (event.key === 'Escape') closeMenu();
    else if (event.key === 'ArrowDown') items[(at + 1) % items.length].focus();
    else if (event.key === 'ArrowUp') items[(at + items.length - 1) % items.length].focus();
    else if (event.key === 'Enter') document.activeElement.click();
    else return;
    event.preventDefault();
  });
  buildPumpDialog();
}

// ---- The pump dialog and the list's menu.
const pumpFields = core.pumpDialogDesign().fields;
function buildPumpDialog() {
  const design = core.pumpDialogDesign();
  const grid = byId('dlgPompaCampi');
  design.fields.forEach((f, i) => {
    const label = document.createElement('label');
    label.htmlFor = f.id;
    label.textContent = f.label;
    const input = document.createElement('input');
    input.type = 'text';
    input.id = f.id;
    input.maxLength = f.typedLimit;
    input.size = f.typedLimit + 1;
    input.title = f.toolTip;
    input.inputMode = f.inputMode;
    input.autocomplete = 'off';
    input.spellcheck = false;
    input.setAttribute('aria-label', f.spokenName);
    input.setAttribute('aria-description', f.toolTip);
    input.addEventListener('beforeinput', (event) => {
      if (event.inputType !== 'insertText' || event.data === null) return;
      let taken = '';
      for (const ch of event.data) {
        const code = core.pumpKeyPress(i, ch.codePointAt(0));
        if (code !== 0) taken += String.fromCodePoint(code);
      }
      if (taken === event.data) return;
      event.preventDefault();
      const start = input.selectionStart;
      const end = input.selectionEnd;
      if (input.value.length - (end - start) + taken.length > input.maxLength || taken === '') return;
      input.setRangeText(taken, start, end, 'end');
    });
    input.addEventListener('keydown', (event) => {
      if (event.key === 'Enter') {
        event.preventDefault();
        offerPump();
      }
    });
    grid.append(label, input);
  });
  byId('lblRegole').textContent = design.rules;
  byId('cmdOK').addEventListener('click', offerPump);
  byId('cmdAnnulla').addEventListener('click', () => byId('dlgPompa').close());
  byId('cmdImporta').addEventListener('click', () => {
    core.importChosen([...document.querySelectorAll('#lstConflitti input[type=checkbox]')].map((b) => b.checked));
  });
  byId('cmdAnnullaImporta').addEventListener('click', () => byId('dlgImporta').close());
  byId('fileImporta').addEventListener('change', async (event) => {
    const file = event.target.files[0];
    if (!file) return;
    try {
      core.importFile(file.name, new Uint8Array(await file.arrayBuffer()), '');
    } catch (error) {
      core.importFile(file.name, new Uint8Array(), causeOf(error));
    }
  });
  byId('qBoxSi').addEventListener('click', () => answer(true));
  byId('qBoxNo').addEventListener('click', () => answer(false));
  byId('qBox').addEventListener('cancel', (event) => { event.preventDefault(); answer(false); });
}
function offerPump() {
  const [a, b, c, d] = pumpFields.map((f) => byId(f.id).value);
  core.pumpOffered(a, b, c, d);
}
function answer(yes) {
  byId('qBox').close();
  core.answered(yes);
}

// The import dialog: what the file would change, every text from the core
// and every cell inserted as text.
function table(id, columns, rows, checkable) {
  const t = document.createElement('table');
  t.id = id;
  const head = t.createTHead().insertRow();
  for (const c of columns) {
    const th = document.createElement('th');
    th.textContent = c;
    head.append(th);
  }
  const body = t.createTBody();
  rows.forEach((cells, r) => {
    const tr = body.insertRow();
    cells.forEach((text, c) => {
      const td = tr.insertCell();
      if (checkable && c === 0) {
        const box = document.createElement('input');
        box.type = 'checkbox';
        box.id = `${id}_${r}`;
        const label = document.createElement('label');
        label.htmlFor = box.id;
        label.textContent = ` ${text}`;
        td.append(box, label);
      } else {
        td.textContent = text;
      }
    });
  });
  return t;
}
function paragraph(text, id) {
  const p = document.createElement('p');
  if (id) p.id = id;
  p.textContent = text;
  return p;
}
function showImportDialog(d) {
  byId('dlgImportaTitle').textContent = d.title;
  byId('dlgImporta').dataset.title = d.title;
  const parts = [paragraph(d.file, 'lblFile')];
  if (d.added.length) parts.push(paragraph(d.addedTitle, 'lblNuove'), table('lstNuove', d.addedColumns, d.added, false));
  if (d.conflicts.length) {
    const list = table('lstConflitti', d.conflictsColumns, d.conflicts, true);
    list.setAttribute('aria-description', d.conflictsHelp);
    const keep = document.createElement('button');
    keep.type = 'button';
    keep.id = 'cmdTieniMie';
    keep.textContent = d.keepAll;
    keep.setAttribute('aria-label', d.keepAllName);
    const take = document.createElement('button');
    take.type = 'button';
    take.id = 'cmdPrendiFile';
    take.textContent = d.takeAll;
    take.setAttribute('aria-label', d.takeAllName);
    const all = (checked) => list.querySelectorAll('input[type=checkbox]').forEach((b) => { b.checked = checked; });
    keep.addEventListener('click', () => all(false));
    take.addEventListener('click', () => all(true));
    const buttons = document.createElement('div');
    buttons.append(keep, ' ', take);
    parts.push(paragraph(d.conflictsTitle, 'lblConflitti'), list, buttons);
  }
  if (d.present) parts.push(paragraph(d.present, 'lblPresenti'));
  if (d.refused.length) parts.push(paragraph(d.refusedTitle, 'lblRifiutate'), table('lstRifiutate', d.refusedColumns, d.refused, false));
  if (d.nothing) parts.push(paragraph(d.nothing, 'lblNiente'));
  byId('dlgImportaContenuto').replaceChildren(...parts);
  const importa = byId('cmdImporta');
  importa.textContent = d.import;
  importa.disabled = !d.changes;
  byId('cmdAnnullaImporta').textContent = d.cancel;
  byId('dlgImporta').showModal();
  (d.changes ? importa : byId('cmdAnnullaImporta')).focus();
}

function openMenu(x, y) {
  const menu = byId('mnuPompe');
  const entries = core.pumpMenu().map((e) => {
    const li = document.createElement('li');
    li.id = e.id;
    li.setAttribute('role', 'menuitem');
    li.tabIndex = -1;
    li.textContent = e.caption;
    if (e.title) li.title = e.title;
    if (!e.enabled) li.setAttribute('aria-disabled', 'true');
    li.addEventListener('click', () => {
      if (!e.enabled) return;
      closeMenu();
      core.menuChosen(e.id);
    });
    return li;
  });
  menu.replaceChildren(...entries);
  menu.style.left = `${x}px`;
  menu.style.top = `${y}px`;
  menu.hidden = false;
  entries[0].focus();
}
function closeMenu() { byId('mnuPompe').hidden = true; }

function openHelp(section) {
  const dialog = byId('frmGuida');
  byId('frmGuidaTitle').textContent = win.helpTitle;
  byId('frmGuidaPagina').src = `help/manuale/${section}`;
  if (!dialog.open) dialog.showModal();
}

// The page measures in the fonts it serves: they are loaded first.
async function stampa() {
  await Promise.all(['400 12px "Arial"', '700 12px "Arial"', '400 12px "Calibri"', '700 12px "Calibri"']
    .map((font) => document.fonts.load(font)));
  core.stampa();
}

// After one visit the page works with no network: its service worker keeps
// every file. A new version takes over on the next visit.
// It registers once the page has loaded, so it takes nothing from the first
// figures.
function keepFiles() {
  navigator.serviceWorker.register('sw.js').catch(() => {});
}
if ('serviceWorker' in navigator) {
  if (document.readyState === 'complete') keepFiles();
  else window.addEventListener('load', keepFiles);
}

// Scaled before the window is drawn: the page's width is known without
// laying the window out.
fit();
build();
wire();
core.attach(page);
core.load();
// The user's pumps join the list when the browser has read them; the first
// pump, shown now, is always a built-in one. No storage to read (refused, or
// none in this browser): the built-in pumps alone; a change the browser
// cannot keep is told when it is made.
try {
  core.usePumpFile(await pumpFileRead);
} catch {
  // nothing kept
}
document.documentElement.dataset.pronto = 'si';
