// The web face's speed and size, measured in headless chromium (a
// benchmark: it prints figures and says how they stand against the goals,
// and never fails on them):
//   - everything the first visit transfers, gzip-compressed, the service
//     worker's copies included (goal: at most 400 KB);
//   - from navigation to the figures on the screen, against a floor: the same
//     page with the same elements and figures written in its HTML and no
//     script (goal: at most 1.5 times the floor), medians of RUNS loads;
//   - from a digit typed in the speed field to every figure written (goal:
//     median at most 1 ms; the page's clock counts in steps of 0.1 ms).
// Usage: node bench-web.mjs WEB_FOLDER [RUNS]
import { cpSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { chromium } from 'playwright-core';
import { serve } from './server.mjs';

const [webFolder, runsArg] = process.argv.slice(2);
const runs = Number(runsArg || 15);
const median = (v) => {
  const s = [...v].sort((a, b) => a - b);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};

const folder = mkdtempSync(join(tmpdir(), 'rotamet-bench-'));
cpSync(webFolder, folder, { recursive: true });
const server = await serve(folder);
const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', args: ['--no-sandbox'] });

// ---- First visit.
{
  const context = await browser.newContext();
  const page = await context.newPage();
  server.sent.bytes = 0;
  server.sent.files.length = 0;
  await page.goto(server.url);
  await page.waitForSelector('html[data-pronto="si"]');
  await page.evaluate(async () => {
    await navigator.serviceWorker.ready;
  });
  await page.waitForTimeout(500);
  const kb = server.sent.bytes / 1024;
  console.log(`first visit: ${kb.toFixed(1)} KB compressed in ${server.sent.files.length} answers (goal <= 400 KB: ${kb <= 400 ? 'met' : 'NOT met'})`);
  // The floor: the page as drawn, figures included, with no script.
  const html = await page.evaluate(() => {
    const copy = document.documentElement.cloneNode(true);
    copy.querySelectorAll('script, meta[http-equiv], link[rel="manifest"]').forEach((e) => e.remove());
    return `<!DOCTYPE html>\n${copy.outerHTML}`;
  });
  writeFileSync(join(folder, 'floor.html'), html);
  await context.close();
}

// ---- Navigation to the figures on the screen, page and floor in turns.
async function figuresShown(url) {
  const context = await browser.newContext();
  const page = await context.newPage();
  await page.goto(url);
  const ms = await page.evaluate(() => new Promise((resolve) => {
    let last = 0;
    let seen = 0;
    new PerformanceObserver((list) => {
      for (const e of list.getEntries()) {
        if (e.identifier !== 'risultati') continue;
        last = Math.max(last, e.renderTime || e.loadTime);
        if (++seen === 15) resolve(last);
      }
    }).observe({ type: 'element', buffered: true });
  }));
  await context.close();
  return ms;
}
{
  const page = [];
  const floor = [];
  for (let i = 0; i < runs; ++i) {
    page.push(await figuresShown(server.url));
    floor.push(await figuresShown(`${server.url}floor.html`));
  }
  const ratio = median(page) / median(floor);
  console.log(`navigation to figures: page ${median(page).toFixed(1)} ms, floor ${median(floor).toFixed(1)} ms, ratio ${ratio.toFixed(2)} (goal <= 1.5: ${ratio <= 1.5 ? 'met' : 'NOT met'}; medians of ${runs})`);
}

// ---- A key to every figure written.
{
  const context = await browser.newContext();
  const page = await context.newPage();
  await page.goto(server.url);
  await page.waitForSelector('html[data-pronto="si"]');
  await page.evaluate(() => {
    window.keyTimes = [];
    let typed = null;
    // From the character reaching the field (its beforeinput, before the key
    // rule; the keydown and keypress before it come as separate messages
    // from the browser) to the end of its input event, bubbling to the
    // window after the field's own handler, which runs the calculation and
    // writes every figure.
    window.addEventListener('beforeinput', (e) => { if (e.inputType === 'insertText') typed = performance.now(); }, true);
    window.handlerTimes = [];
    let input = 0;
    window.addEventListener('input', () => { input = performance.now(); }, true);
    window.addEventListener('input', () => {
      if (typed !== null) {
        window.keyTimes.push(performance.now() - typed);
        window.handlerTimes.push(performance.now() - input);
      }
      typed = null;
    });
  });
  await page.click('#txtGiriMinuto');
  for (let i = 0; i < 200; ++i) {
    await page.keyboard.press(String((i % 9) + 1));
    await page.keyboard.press('Backspace');
  }
  const times = await page.evaluate(() => window.keyTimes);
  const m = median(times);
  console.log(`key to figures: median ${(m * 1000).toFixed(0)} µs over ${times.length} digits (goal <= 1 ms: ${m <= 1 ? 'met' : 'NOT met'})`);
  const handler = median(await page.evaluate(() => window.handlerTimes));
  console.log(`  of which the input event (calculation and writes): median ${(handler * 1000).toFixed(0)} µs`);
  await context.close();
}

await browser.close();
server.close();
rmSync(folder, { recursive: true, force: true });
