// The web face's tests, in Debian's chromium, headless, driven by
// playwright-core with real key presses, clicks and taps:
//   - a table of seeded cases: after the same actions, every figure, tooltip
//     and box of the page equals the desktop window's (tests/web/webfigures,
//     the real window offscreen, run side by side);
//   - the key rules, the length limits and the step buttons;
//   - F1 and the help button open the manual's section;
//   - a phone's screen (390 x 844, touch): the window fits and every control
//     answers a tap;
//   - the user's pumps: added by Enter on a new code and the pump dialog,
//     kept in the browser across a reload, refused with the catalogue's
//     reason, deleted from the list's menu, and a storage that is full told;
//   - export and import: a file from the desktop's tests (Windows-1252, as a
//     spreadsheet saves it) imported, the conflict question answered, the
//     export downloaded and imported back, and a crafted file whose lines
//     hold markup and script shown as text, with nothing run;
//   - offline: after one visit the page loads and calculates with the network
//     cut, and a new version replaces the old one on the next visit, the
//     user's pumps kept;
//   - the page's Content-Security-Policy: no violation while it works.
// Usage: node test-web.mjs WEB_FOLDER WEBFIGURES_PROGRAM
import { execFileSync } from 'node:child_process';
import { cpSync, mkdtempSync, appendFileSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { strict as assert } from 'node:assert';
import { chromium } from 'playwright-core';
import { serve } from './server.mjs';

const [webFolder, figuresProgram] = process.argv.slice(2);
if (!webFolder || !figuresProgram) {
  console.error('uso: node test-web.mjs CARTELLA_WEB PROGRAMMA_WEBFIGURES');
  process.exit(2);
}

// ---- The cases: a few chosen, then seeded random ones.
const chosen = [
  [],
  [['pump', 1]],
  [['pump', 3], ['type', 'txtMillimetri', '0,40'], ['key', 'txtMillimetri', 'Enter']],
  [['type', 'txtGiriMinuto', '3000']],
  [['type', 'txtGiriMinuto', '']],
  [['lifts', 0]],
  [['lifts', 2], ['lifts', 1]],
  [['type', 'txtAngolo', '7.25'], ['key', 'txtAngolo', 'Enter']],
  [['type', 'txtAngolo', '1234,5'], ['key', 'txtAngolo', 'Enter']],
  [['type', 'txtAngolo', '200'], ['key', 'txtAngolo', 'Enter']],
  [['type', 'txtMillisecondi', '1'], ['key', 'txtMillisecondi', 'Enter']],
  [['type', 'txtMillimetri', ','], ['key', 'txtMillimetri', 'Enter']],
  [['type', 'txtMillimetri', ''], ['click', 'cmdMMUp']],
  [['type', 'txtMillimetri', '0,10'], ['key', 'txtMillimetri', 'Enter']],
  [['type', 'txtMillimetri', '0,50'], ['key', 'txtMillimetri', 'Enter']],
  [['type', 'txtGiriMinuto', '0']],
  [['typepump', ' a2c1637670080 ']],
  [['typepump', '0445010799']],
  Array(8).fill(['click', 'cmdMMDown']),
  Array(9).fill(['click', 'cmdMSDown']),
  [['type', 'txtAngolo', '0,05'], ['click', 'cmdAngDown'], ['click', 'cmdAngDown']],
  [['type', 'txtAngolo', '999,9'], ['click', 'cmdAngUp']],
  [['type', 'txtGiriMinuto', '99999'], ['click', 'cmdCalcola']],
];

function seeded(seed) {
  // mulberry32
  return () => {
    seed = (seed + 0x6d2b79f5) | 0;
    let t = Math.imul(seed ^ (seed >>> 15), 1 | seed);
    t = (t + Math.imul(t ^ (t >>> 7), 61 | t)) ^ t;
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}
const random = seeded(39);
const pick = (list) => list[Math.floor(random() * list.length)];
const texts = {
  txtGiriMinuto: ['', '1', '60', '999', '1500', '2500', '7777', '12345', '99999', '4a5'],
  txtAngolo: ['7.25', '12', '0,05', '90', '45,55', '1,2,3', '3.', '.5', '110'],
  txtMillisecondi: ['1', '0,5', '2,75', '10', '0.05', '1,234'],
  txtMillimetri: ['0,1', '0,5', '0.45', '3', '4,8', '0,06'],
};
const stepButtons = ['cmdAngUp', 'cmdAngDown', 'cmdMSUp', 'cmdMSDown', 'cmdMMUp', 'cmdMMDown', 'cmdCalcola'];
function randomAction() {
  switch (Math.floor(random() * 5)) {
    case 0: return ['pump', Math.floor(random() * 4)];
    case 1: return ['lifts', Math.floor(random() * 3)];
    case 2: return ['click', pick(stepButtons)];
    default: {
      const field = pick(Object.keys(texts));
      return ['type', field, pick(texts[field])];
    }
  }
}
const cases = [...chosen];
for (let i = 0; i < 25; ++i) {
  const actions = [];
  const n = 1 + Math.floor(random() * 5);
  for (let k = 0; k < n; ++k) {
    const action = randomAction();
    actions.push(action);
    if (action[0] === 'type' && action[1] !== 'txtGiriMinuto') actions.push(['key', action[1], 'Enter']);
  }
  cases.push(actions);
}

// ---- The page's side.
async function dismissBoxes(page, boxes) {
  for (;;) {
    const open = await page.evaluate(() => document.getElementById('msgBox').open);
    if (!open) return;
    boxes.push([await page.textContent('#msgBoxTitle'), await page.textContent('#msgBoxText')]);
    await page.click('#msgBoxOK');
  }
}

async function clearField(page, id) {
  await page.click(`#${id}`);
  await page.keyboard.press('Control+A');
  await page.keyboard.press('Backspace');
}

async function act(page, action, boxes) {
  const [verb, a, b] = action;
  if (verb === 'pump') {
    await page.click('#cboCodice_apri');
    await page.click(`#cboCodice_voce_${a}`);
  } else if (verb === 'typepump') {
    await clearField(page, 'cboCodice');
    await page.keyboard.type(a);
    await page.keyboard.press('Enter');
  } else if (verb === 'lifts') {
    await page.click(`#optAlzataGiro_${a}`);
  } else if (verb === 'type') {
    await clearField(page, a);
    await page.keyboard.type(b);
  } else if (verb === 'key') {
    await page.focus(`#${a}`);
    await page.keyboard.press(b);
  } else if (verb === 'click') {
    await page.click(`#${a}`);
  }
  await dismissBoxes(page, boxes);
}

async function figures(page) {
  return page.evaluate(() => {
    const out = {};
    const text = (id) => {
      const e = document.getElementById(id);
      return e instanceof HTMLInputElement ? e.value : e.textContent;
    };
    for (const id of ['txtGiriMinuto', 'txtAngolo', 'txtMillisecondi', 'txtMillimetri', 'cboCodice']) out[id] = text(id);
    for (let i = 0; i <= 14; ++i) {
      out[`lblValori_${i}`] = text(`lblValori_${i}`);
      out[`lblValori_${i}.title`] = document.getElementById(`lblValori_${i}`).title;
    }
    out.lblEtichetta_4 = text('lblEtichetta_4');
    out['lblEtichetta_4.title'] = document.getElementById('lblEtichetta_4').title;
    out.lblComando_1 = text('lblComando_1');
    return out;
  });
}

async function opened(context, url) {
  const page = await context.newPage();
  const violations = [];
  page.on('console', (m) => { if (/Content Security Policy/i.test(m.text())) violations.push(m.text()); });
  page.on('pageerror', (e) => violations.push(e.message));
  await page.goto(url);
  await page.waitForSelector('html[data-pronto="si"]');
  page.violations = violations;
  return page;
}

// ---- The tests.
const results = [];
async function test(name, body) {
  const started = Date.now();
  try {
    await body();
    results.push([true, name]);
    console.log(`PASS ${name} (${Date.now() - started} ms)`);
  } catch (error) {
    results.push([false, name]);
    console.log(`FAIL ${name}\n${error.stack || error}`);
  }
}

const server = await serve(webFolder);
const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', args: ['--no-sandbox'] });
const context = await browser.newContext({ viewport: { width: 800, height: 600 } });

await test(`the page's figures equal the desktop window's (${cases.length} cases)`, async () => {
  const desktop = JSON.parse(execFileSync(figuresProgram, { input: JSON.stringify(cases), env: { ...process.env, LC_ALL: 'C.UTF-8' } }).toString());
  assert.equal(desktop.length, cases.length);
  const page = await opened(context, server.url);
  for (const [i, actions] of cases.entries()) {
    if (i > 0) {
      await page.reload();
      await page.waitForSelector('html[data-pronto="si"]');
    }
    const boxes = [];
    for (const action of actions) await act(page, action, boxes);
    const web = { ...(await figures(page)), boxes };
    assert.deepEqual(web, desktop[i], `case ${i}: ${JSON.stringify(actions)}`);
  }
  assert.deepEqual(page.violations, []);
  await page.close();
});

await test('key rules, length limits, Enter and the step buttons', async () => {
  const page = await opened(context, server.url);
  const value = (id) => page.inputValue(`#${id}`);
  // The speed takes digits alone, at most 5.
  await clearField(page, 'txtGiriMinuto');
  await page.keyboard.type('1,2.a 3-456789');
  assert.equal(await value('txtGiriMinuto'), '12345');
  // A conversion field takes digits and ","; "." is entered as ",".
  await clearField(page, 'txtMillimetri');
  await page.keyboard.type('0.4a5');
  assert.equal(await value('txtMillimetri'), '0,45');
  assert.equal(await page.textContent('#lblValori_13'), '9,17°', 'typing alone runs no calculation');
  await page.keyboard.press('Enter');
  assert.equal(await page.textContent('#lblValori_13'), '10,31°');
  // The steps.
  await page.click('#cmdMMUp');
  assert.equal(await value('txtMillimetri'), '0,50');
  await page.click('#cmdAngUp');
  assert.equal(await value('txtAngolo'), '7,1°');
  await page.click('#cmdMSDown');
  assert.equal(await value('txtMillisecondi'), '0,95');
  // Entering the speed field selects its text: a digit replaces it.
  await page.click('#txtAngolo');
  await page.click('#txtGiriMinuto');
  await page.keyboard.type('7');
  assert.equal(await value('txtGiriMinuto'), '7');
  // The touch keyboard's layout, the page's language and the names.
  assert.equal(await page.getAttribute('#txtGiriMinuto', 'inputmode'), 'numeric');
  assert.equal(await page.getAttribute('#txtAngolo', 'inputmode'), 'decimal');
  assert.equal(await page.getAttribute('html', 'lang'), 'it');
  assert.equal(await page.getAttribute('#cmdMMUp', 'aria-label'), 'Aumenta millimetri');
  await clearField(page, 'txtGiriMinuto');
  await page.keyboard.type('1000');
  assert.equal(await page.getAttribute('#lblValori_0', 'aria-label'), 'Giri al secondo, 16,67');
  assert.deepEqual(page.violations, []);
  await page.close();
});

await test('F1 and the help button open the manual', async () => {
  const page = await opened(context, server.url);
  await page.click('#txtGiriMinuto');
  await page.keyboard.press('F1');
  const frame = page.frameLocator('#frmGuidaPagina');
  await frame.locator('#giri').waitFor();
  assert.match(await page.getAttribute('#frmGuidaPagina', 'src'), /finestra\.html#giri$/);
  assert.equal(await page.textContent('#frmGuidaTitle'), 'Guida di Rotamet');
  await page.click('#frmGuidaChiudi');
  await page.click('#cmdGuida');
  await frame.locator('h1').waitFor();
  assert.match(await page.getAttribute('#frmGuidaPagina', 'src'), /finestra\.html$/);
  await page.click('#frmGuidaChiudi');
  // The box's own section while a box is open.
  await clearField(page, 'txtMillimetri');
  await page.keyboard.press('Enter');
  assert.equal(await page.textContent('#msgBoxTitle'), 'Errore di calcolo');
  await page.keyboard.press('F1');
  assert.match(await page.getAttribute('#frmGuidaPagina', 'src'), /messaggi\.html#errore-di-calcolo$/);
  await page.close();
});

await test('a phone: 390 x 844 with touch, the window fits and answers taps', async () => {
  const phone = await browser.newContext({ viewport: { width: 390, height: 844 }, hasTouch: true, isMobile: true, deviceScaleFactor: 2 });
  const page = await opened(phone, server.url);
  const box = await page.locator('#frmMain').boundingBox();
  assert.ok(box.width <= 390 && box.width > 380, `the window is ${box.width} px wide`);
  for (const id of ['cboCodice', 'txtGiriMinuto', 'optAlzataGiro_0', 'txtAngolo', 'cmdMMUp', 'cmdCalcola', 'cmdStampa', 'lblValori_14']) {
    const b = await page.locator(`#${id}`).boundingBox();
    assert.ok(b && b.x >= 0 && b.x + b.width <= 390, `${id} lies on the screen`);
  }
  await page.tap('#cmdMMUp');
  assert.equal(await page.inputValue('#txtMillimetri'), '0,45');
  await page.tap('#optAlzataGiro_0');
  assert.equal(await page.textContent('#lblEtichetta_4'), 'Salita e discesa [360°]');
  await page.tap('#cboCodice_apri');
  await page.tap('#cboCodice_voce_3');
  assert.equal(await page.inputValue('#cboCodice'), 'A2C1637670080');
  assert.equal(await page.textContent('#lblValori_5'), '6,00');
  await page.tap('#txtGiriMinuto');
  await page.keyboard.type('3');
  assert.equal(await page.inputValue('#txtGiriMinuto'), '3');
  await page.screenshot({ path: `${process.env.WEB_SCREENSHOTS || '/tmp'}/rotamet-phone.png` });
  assert.deepEqual(page.violations, []);
  await phone.close();
});

await test('"stampa": the browser\'s PDF of the page holds the desktop page\'s texts', async () => {
  const printCases = [
    [['click', 'cmdStampa']],
    [['pump', 3], ['lifts', 0], ['type', 'txtGiriMinuto', '1234'], ['type', 'txtAngolo', '12,5'], ['key', 'txtAngolo', 'Enter'], ['click', 'cmdStampa']],
  ];
  const desktop = JSON.parse(execFileSync(figuresProgram, { input: JSON.stringify(printCases) }).toString());
  const page = await opened(context, server.url);
  await page.addInitScript(() => { window.print = () => { window.printed = (window.printed || 0) + 1; }; });
  for (const [i, actions] of printCases.entries()) {
    await page.reload();
    await page.waitForSelector('html[data-pronto="si"]');
    const boxes = [];
    for (const action of actions) await act(page, action, boxes);
    assert.deepEqual(boxes, [['Stampa scala', "Stampa effettuata su 'stampa del browser'"]]);
    assert.equal(await page.evaluate(() => window.printed), 1, 'the browser\'s print opened once');
    // The inputs are the user's again, and so every figure.
    const { page: printed, boxes: desktopBoxes, ...desktopFigures } = desktop[i];
    assert.equal(desktopBoxes.length, 1);
    assert.deepEqual(await figures(page), desktopFigures);
    const folder = mkdtempSync(join(tmpdir(), 'rotamet-pdf-'));
    try {
      const pdf = join(folder, 'pagina.pdf');
      await page.pdf({ path: pdf, preferCSSPageSize: true });
      assert.match(execFileSync('pdfinfo', [pdf]).toString(), /Pages:\s+1\n/);
      const words = (text) => text.replace(/\s+/g, ' ').trim();
      const onPaper = words(execFileSync('pdftotext', ['-layout', pdf, '-']).toString());
      const day = await page.evaluate(() => new Date().toLocaleDateString('it-IT', { day: '2-digit', month: '2-digit', year: 'numeric' }));
      for (const text of printed.map(words).filter((t) => t !== '')) {
        assert.ok(onPaper.includes(text.replace(/^\d\d\/\d\d\/\d{4}/, day)), `on paper: "${text}"\n${onPaper}`);
      }
    } finally {
      rmSync(folder, { recursive: true, force: true });
    }
  }
  assert.deepEqual(page.violations, []);
  await page.close();
});

async function pumpCodes(page) {
  return page.evaluate(() => [...document.querySelectorAll('#cboCodice_elenco li')].map((li) => li.textContent));
}

await test("the user's pumps: add, keep, refuse, delete, and a full storage told", async () => {
  const visitor = await browser.newContext();
  try {
    const page = await opened(visitor, server.url);
    // Enter on a code the catalogue lacks: the question, then the dialog.
    await clearField(page, 'cboCodice');
    await page.keyboard.type('0445010800');
    await page.keyboard.press('Enter');
    assert.equal(await page.textContent('#qBoxTitle'), 'Catalogo pompe');
    assert.equal(await page.textContent('#qBoxText'), 'Il codice 0445010800 non è in catalogo. Aggiungerlo?');
    await page.click('#qBoxSi');
    assert.equal(await page.textContent('#dlgPompaTitle'), 'Aggiungi pompa');
    assert.equal(await page.inputValue('#txtCodice'), '0445010800');
    // The dialog's key rules: "." is entered as ",", letters go.
    await page.click('#txtMinimo');
    await page.keyboard.type('37.35');
    await page.click('#txtMassimo');
    await page.keyboard.type('46,95x');
    await page.click('#txtFineAlzata');
    await page.keyboard.type('110a');
    assert.deepEqual([await page.inputValue('#txtMinimo'), await page.inputValue('#txtMassimo'), await page.inputValue('#txtFineAlzata')], ['37,35', '46,95', '110']);
    await page.keyboard.press('Enter');
    assert.equal(await page.evaluate(() => document.getElementById('dlgPompa').open), false);
    assert.equal(await page.inputValue('#cboCodice'), '0445010800');
    // The same geometry as the first built-in pump: the same figures as the
    // desktop window shows for that one.
    const [desktop] = JSON.parse(execFileSync(figuresProgram, { input: '[[]]' }).toString());
    const { boxes, ...expected } = desktop;
    assert.deepEqual(await figures(page), { ...expected, cboCodice: '0445010800' });
    // Kept by the browser.
    await page.reload();
    await page.waitForSelector('html[data-pronto="si"]');
    assert.deepEqual(await pumpCodes(page), ['0445010760', '0445010790', '0445010799', 'A2C1637670080', '0445010800']);
    // A pump the catalogue refuses: the dialog stays, with the reason.
    await page.click('#cboCodice', { button: 'right' });
    await page.click('#mnuAggiungiPompa');
    await page.fill('#txtCodice', '0445010801');
    await page.fill('#txtMinimo', '50');
    await page.fill('#txtMassimo', '40');
    await page.fill('#txtFineAlzata', '90');
    await page.click('#cmdOK');
    assert.equal(await page.textContent('#msgBoxTitle'), 'Aggiungi pompa');
    assert.match(await page.textContent('#msgBoxText'), /^Massimo: /);
    await page.click('#msgBoxOK');
    assert.equal(await page.evaluate(() => document.activeElement.id), 'txtMassimo');
    await page.click('#cmdAnnulla');
    // Deleting the pump shown, from the list's menu.
    await page.click('#cboCodice_apri');
    await page.click('#cboCodice_voce_4');
    await page.click('#cboCodice', { button: 'right' });
    await page.click('#mnuEliminaPompa');
    assert.equal(await page.textContent('#qBoxText'), 'Eliminare la pompa 0445010800 dal catalogo?');
    await page.click('#qBoxSi');
    assert.equal(await page.inputValue('#cboCodice'), '0445010760');
    await page.reload();
    await page.waitForSelector('html[data-pronto="si"]');
    assert.equal((await pumpCodes(page)).length, 4);
    assert.deepEqual(page.violations, []);
    await page.close();

    // A storage that is full: the user is told, and the list is what was kept.
    const full = await visitor.newPage();
    await full.addInitScript(() => {
      IDBObjectStore.prototype.put = function put() {
        throw new DOMException('The quota has been exceeded.', 'QuotaExceededError');
      };
    });
    await full.goto(server.url);
    await full.waitForSelector('html[data-pronto="si"]');
    await full.click('#cboCodice', { button: 'right' });
    await full.click('#mnuAggiungiPompa');
    await full.fill('#txtCodice', '0445010802');
    await full.fill('#txtMinimo', '30');
    await full.fill('#txtMassimo', '40');
    await full.fill('#txtFineAlzata', '90');
    await full.click('#cmdOK');
    await full.waitForSelector('#msgBox[open]');
    assert.equal(await full.textContent('#msgBoxTitle'), 'Catalogo pompe');
    assert.match(await full.textContent('#msgBoxText'), /non è stato salvato nel browser:\nlo spazio del browser per questo sito è pieno/);
    await full.click('#msgBoxOK');
    assert.equal((await pumpCodes(full)).length, 4);
    assert.equal(await full.inputValue('#cboCodice'), '0445010760');
  } finally {
    await visitor.close();
  }
});

await test('export and import: a desktop file, the conflicts, the export back, a crafted file', async () => {
  const visitor = await browser.newContext({ acceptDownloads: true });
  const folder = mkdtempSync(join(tmpdir(), 'rotamet-pompe-'));
  try {
    const page = await opened(visitor, server.url);
    const menu = async (id) => {
      await page.click('#cboCodice', { button: 'right' });
      await page.click(`#${id}`);
    };
    const importing = async (file) => {
      const chooser = page.waitForEvent('filechooser');
      await menu('mnuImportaPompe');
      await (await chooser).setFiles(file);
      await page.waitForSelector('#dlgImporta[open], #msgBox[open]');
    };
    // Nothing to export yet.
    await page.click('#cboCodice', { button: 'right' });
    assert.equal(await page.getAttribute('#mnuEsportaPompe', 'aria-disabled'), 'true');
    assert.equal(await page.getAttribute('#mnuEsportaPompe', 'title'), 'Non ci sono pompe aggiunte da esportare');
    await page.keyboard.press('Escape');
    // A file as LibreOffice Calc saves it on Windows.
    await importing(new URL('../../tests/data/calc-testo-1252.csv', import.meta.url).pathname);
    assert.equal(await page.textContent('#dlgImportaTitle'), 'Importa pompe');
    assert.equal(await page.textContent('#lblNuove'), 'Pompe nuove, da aggiungere (3):');
    assert.match(await page.textContent('#lstNuove'), /0445010800.*37,35 – 46,95 mm, 110°.*A2C1637670081.*38,51 – 50,5 mm, 80°/s);
    await page.click('#cmdImporta');
    // The box that ends it, once the browser has kept the pumps.
    await page.waitForSelector('#msgBox[open]');
    assert.equal(await page.textContent('#msgBoxText'), 'Importazione dal file:\ncalc-testo-1252.csv\n\nPompe aggiunte: 3 (0445010800, 0445010801, A2C1637670081)');
    await page.click('#msgBoxOK');
    assert.deepEqual((await pumpCodes(page)).slice(4), ['0445010800', '0445010801', 'A2C1637670081']);
    // The same codes with other figures: the conflict, taken from the file.
    const changed = join(folder, 'cambiate.csv');
    writeFileSync(changed, 'codice;minimo_mm;massimo_mm;fine_alzata_gradi\n0445010800;37,35;47,35;120\n0445010801;37,6;47,1;90\n');
    await importing(changed);
    assert.match(await page.textContent('#lblConflitti'), /^Pompe già in catalogo con altri valori \(1\)/);
    assert.equal(await page.textContent('#lblPresenti'), 'Già in catalogo, senza cambiamenti (1): 0445010801');
    await page.click('#cmdPrendiFile');
    await page.click('#cmdImporta');
    await page.waitForSelector('#msgBox[open]');
    assert.equal(await page.textContent('#msgBoxText'), `Importazione dal file:\n${changed.split('/').pop()}\n\nPompe cambiate con i valori del file: 1 (0445010800)\nPompe già uguali nel catalogo: 1 (0445010801)`);
    await page.click('#msgBoxOK');
    await page.click('#cboCodice_apri');
    await page.click('#cboCodice_voce_4');
    assert.deepEqual([await page.textContent('#lblValori_4'), await page.textContent('#lblValori_5'), await page.textContent('#lblValori_6')], ['47,35', '5,00', '120°']);
    // The export: the pump file's format, the user's pumps alone.
    const download = page.waitForEvent('download');
    await menu('mnuEsportaPompe');
    const file = join(folder, 'esportate.csv');
    await (await download).saveAs(file);
    assert.equal(await page.textContent('#msgBoxText'), 'Esportate 3 pompe in:\npompe-rotamet.csv');
    await page.click('#msgBoxOK');
    assert.equal(readFileSync(file, 'utf8'), 'codice;minimo_mm;massimo_mm;fine_alzata_gradi\n0445010800;37,35;47,35;120\n0445010801;37,6;47,1;90\nA2C1637670081;38,51;50,5;80\n');
    // ... which imports back with nothing to change.
    await importing(file);
    assert.equal(await page.textContent('#lblNiente'), 'Il file non ha pompe da aggiungere né da cambiare.');
    assert.equal(await page.isDisabled('#cmdImporta'), true);
    await page.click('#cmdAnnullaImporta');
    // A crafted file: its lines are shown as text, and nothing of them runs.
    const crafted = join(folder, 'pompe.csv');
    writeFileSync(crafted, 'codice;minimo_mm;massimo_mm;fine_alzata_gradi\n'
      + '<img src=x onerror="window.violato=1">;1;2;3\n'
      + '0445010900;<script>window.violato=2</script>;40;90\n'
      + '<svg onload="window.violato=3">0445010901;30;40;90\n');
    await importing(crafted);
    const rows = await page.$$eval('#lstRifiutate tbody tr', (trs) => trs.map((tr) => tr.cells[2].textContent));
    assert.deepEqual(rows, ['<img src=x onerror="window.violato=1">;1;2;3', '0445010900;<script>window.violato=2</script>;40;90', '<svg onload="window.violato=3">0445010901;30;40;90']);
    assert.equal(await page.$$eval('#dlgImporta img, #dlgImporta script, #dlgImporta svg', (e) => e.length), 0);
    await page.click('#cmdAnnullaImporta');
    assert.equal(await page.evaluate(() => window.violato), undefined);
    // A file that is no text (an .ods, as Calc saves it) is refused as a whole.
    await importing(new URL('../../tests/data/calc-foglio.ods', import.meta.url).pathname);
    assert.match(await page.textContent('#msgBoxText'), /^Il file non può essere importato:\ncalc-foglio\.ods\n\(non è un file di testo/);
    await page.click('#msgBoxOK');
    // A file that is too large is no pump file; nothing changes.
    const large = join(folder, 'grande.csv');
    writeFileSync(large, 'x'.repeat(1024 * 1024 + 1));
    await importing(large);
    assert.equal(await page.textContent('#msgBoxText'), 'Il file non può essere importato:\ngrande.csv\n(è più grande di 1 MB: non è un file di pompe)\n\nIl catalogo non è cambiato.');
    await page.click('#msgBoxOK');
    assert.equal((await pumpCodes(page)).length, 7);
    assert.deepEqual(page.violations, []);
    // A file the desktop's export wrote (its suite checks these bytes): a
    // browser with none of the user's pumps takes it, and exports it back
    // byte for byte.
    const fresh = await browser.newContext({ acceptDownloads: true });
    try {
      const other = await opened(fresh, server.url);
      const desktopFile = new URL('../../tests/data/desktop-export.csv', import.meta.url).pathname;
      const chooser = other.waitForEvent('filechooser');
      await other.click('#cboCodice', { button: 'right' });
      await other.click('#mnuImportaPompe');
      await (await chooser).setFiles(desktopFile);
      await other.waitForSelector('#dlgImporta[open]');
      await other.click('#cmdImporta');
      await other.waitForSelector('#msgBox[open]');
      assert.equal(await other.textContent('#msgBoxText'), 'Importazione dal file:\ndesktop-export.csv\n\nPompe aggiunte: 2 (0445010800, 0445010801)');
      await other.click('#msgBoxOK');
      const back = other.waitForEvent('download');
      await other.click('#cboCodice', { button: 'right' });
      await other.click('#mnuEsportaPompe');
      const backFile = join(folder, 'di-nuovo.csv');
      await (await back).saveAs(backFile);
      assert.deepEqual(readFileSync(backFile), readFileSync(desktopFile));
    } finally {
      await fresh.close();
    }
  } finally {
    await visitor.close();
    rmSync(folder, { recursive: true, force: true });
  }
});

// Waits until the page is in the hands of its service worker, with every
// file kept.
async function controlled(page) {
  await page.evaluate(async () => {
    await navigator.serviceWorker.ready;
    if (!navigator.serviceWorker.controller) {
      await new Promise((resolve) => navigator.serviceWorker.addEventListener('controllerchange', resolve, { once: true }));
    }
  });
}
const cacheNames = (page) => page.evaluate(() => caches.keys());

await test('offline after one visit; a new version replaces the old one and the pumps stay', async () => {
  const folder = mkdtempSync(join(tmpdir(), 'rotamet-web-'));
  cpSync(webFolder, folder, { recursive: true });
  const own = await serve(folder);
  const visitor = await browser.newContext();
  try {
    const page = await opened(visitor, own.url);
    await controlled(page);
    const [first] = await cacheNames(page);
    // A pump of the user's, before the network goes.
    await page.click('#cboCodice', { button: 'right' });
    await page.click('#mnuAggiungiPompa');
    await page.fill('#txtCodice', '0445010810');
    await page.fill('#txtMinimo', '30');
    await page.fill('#txtMassimo', '40');
    await page.fill('#txtFineAlzata', '90');
    await page.click('#cmdOK');
    await visitor.setOffline(true);
    await page.reload();
    await page.waitForSelector('html[data-pronto="si"]');
    await page.click('#cmdMMUp');
    assert.equal(await page.textContent('#lblValori_14'), 'ms 1,72');
    await visitor.setOffline(false);
    // A new version on the server: the next visit takes it, and only its
    // cache stays.
    appendFileSync(join(folder, 'rotamet.css'), '\n/* nuova versione */\n');
    execFileSync('python3', [new URL('../precache.py', import.meta.url).pathname, new URL('../sw.js', import.meta.url).pathname, folder]);
    await page.reload();
    await page.waitForSelector('html[data-pronto="si"]');
    await page.waitForFunction((old) => caches.keys().then((k) => k.length === 1 && k[0] !== old), first);
    // The user's pumps stay across versions.
    await page.reload();
    await page.waitForSelector('html[data-pronto="si"]');
    assert.equal((await pumpCodes(page)).at(-1), '0445010810');
    assert.deepEqual(page.violations, []);
  } finally {
    await visitor.close();
    own.close();
    rmSync(folder, { recursive: true, force: true });
  }
});

await browser.close();
server.close();
const failed = results.filter(([ok]) => !ok).length;
console.log(`${results.length - failed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
