// @ts-check
// The page's figures, each against a bare reference in the same run (see README.md here):
//   (a) showing a plan of 25 configurations from file:// (navigation to the rows drawn, module
//       start-up included) against Chromium showing a plain HTML table of the same 25 rows; the
//       Load is timed from the driver's call and from the moment the page has the file;
//   (b) recalculating a plan of 1,000 configurations after one edit: the module's setPlanning
//       and view round trip from the page, and an edit typed into the page until it redrew;
//   (c) the PDF report of 1,000 configurations made in the page against the native
//       `ostrel-storage report`;
//   (d) the size of the single file;
//   (e) the main thread during the Load of 1,000 configurations and the Undo of deleting them
//       all: the longest task (Chromium's long-task observer, tasks over 50 ms) and the time
//       until the list is whole (the rows in view drawn, every row counted and reachable);
//   (f) a plan of 100,000 configurations: the Load to its figures, then the time to reach a
//       row (End, and a scroll to anywhere in the list) until it is drawn, and the tab's
//       memory (the renderer's resident set at its peak).
// Repetitions are interleaved (page, reference, page, ...) and the median is given.
// Usage: node bench/web/page_bench.mjs [--reps N] [--also PAGE]...   (environment as the tests:
// OSTREL_PAGE, OSTREL_CLI, NODE_PATH or playwright-core in the web build folder); each --also
// page (a variant being weighed) is measured in (a) too, interleaved with the others.
import { execFile } from 'node:child_process';
import { mkdtemp, readdir, readFile, rm, stat, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { gzipSync } from 'node:zlib';

import {
  download, expectedRows, launchBrowser, nativeSummary, openPlan, openPlanner, paths, pdfText,
  redrawn, repeatedPlan, runCli, withoutTimeStamp,
} from '../../web/tests/harness.mjs';

const repsArg = process.argv.indexOf('--reps');
const reps = repsArg > 0 ? Number(process.argv[repsArg + 1]) : 7;
/** @type {string[]} */
// --large: only (f), the plan of 100,000 configurations.
const largeOnly = process.argv.includes('--large');
const otherPages = process.argv.flatMap((arg, i) => (arg === '--also' && process.argv[i + 1] ? [path.resolve(process.argv[i + 1])] : []));

/** @param {number[]} values */
function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const mid = sorted.length >> 1;
  return sorted.length % 2 ? sorted[mid] : (sorted[mid - 1] + sorted[mid]) / 2;
}
/** @param {number} ms */
const fmt = (ms) => `${ms.toFixed(1)} ms`;
/** @param {string} label @param {number[]} values */
function line(label, values) {
  const m = median(values);
  console.log(`  ${label.padEnd(52)} median ${fmt(m).padStart(11)}   (min ${fmt(Math.min(...values))}, ` +
              `max ${fmt(Math.max(...values))}, n=${values.length})`);
  return m;
}
/** @param {string} text */
const escape = (text) => text.replace(/&/g, '&amp;').replace(/</g, '&lt;');

const scratch = await mkdtemp(path.join(tmpdir(), 'ostrel-page-bench-'));
let browser = await launchBrowser();
try {
  const site = await readFile(path.join(paths.plans, 'site.xml'), 'utf8');
  const plan25 = Buffer.from(repeatedPlan(site, 25));
  const plan1000 = Buffer.from(repeatedPlan(site, 1000));
  const file25 = path.join(scratch, 'plan-25.xml');
  const file1000 = path.join(scratch, 'plan-1000.xml');
  await writeFile(file25, plan25);
  await writeFile(file1000, plan1000);

  console.log(`Chromium ${browser.version()}, page ${paths.page}`);
  console.log(`${reps} interleaved repetitions each\n`);
  if (largeOnly) {
    await largePlanFigures(site);
    process.exitCode = 0;
  } else {

  // (a) ------------------------------------------------------------------------------------
  const summary25 = (await nativeSummary(file25)).json;
  const headingLine = (await runCli(['summary', file25])).stdout.toString('utf8').split('\n')[0];
  const headings = headingLine.trim().split(/ {2,}/).slice(0, 12);
  const rows25 = expectedRows(summary25);
  const plainFile = path.join(scratch, 'plain-table.html');
  const head = '<!doctype html><html lang="en"><head><meta charset="utf-8"><title>25 rows</title>';
  const tableHead = '<table id="config-list"><thead><tr>' +
      headings.map((h) => `<th>${escape(h)}</th>`).join('') + '</tr></thead><tbody>';
  const rowsHtml = rows25.map((r) => '<tr>' + r.map((c) => `<td>${escape(c)}</td>`).join('') + '</tr>').join('');
  await writeFile(plainFile, head + '</head><body>' + tableHead + rowsHtml + '</tbody></table></body></html>');
  // What any page pays whose figures come from a Web Worker: the same table, its rows drawn
  // when a worker made from a Blob (as the page makes its own) has sent them.
  const workerFile = path.join(scratch, 'worker-table.html');
  await writeFile(workerFile, head + '<script>var w = new Worker(URL.createObjectURL(new Blob([' +
      JSON.stringify(`postMessage(${JSON.stringify(rowsHtml)});`) + '], {type: "text/javascript"})));' +
      'w.onmessage = function (e) { document.querySelector("tbody").innerHTML = e.data; };</script>' +
      '</head><body>' + tableHead + '</tbody></table></body></html>');

  /**
   * One start of a page from file:// and the Load of the plan of 25 into it.
   * @param {string} file
   * @param {{total: number[], startup: number[], open: number[], given: number[], totalGiven: number[]}} into
   */
  async function showPlan(file, into) {
    const context = await browser.newContext({ viewport: { width: 1280, height: 900 } });
    const page = await context.newPage();
    await page.goto(pathToFileURL(file).href, { waitUntil: 'commit' });
    const ready = /** @type {number} */ (await (await page.waitForFunction(
        () => document.body && document.body.dataset.ready === '1' ? performance.now() : false,
        null, { timeout: 120_000 })).jsonValue());
    // The file reaches the page with the input's change event; before it, the driver's own
    // round trips hand it over.
    const openStart = await page.evaluate(() => {
      document.getElementById('open-file')?.addEventListener('change', () => {
        /** @type {any} */ (window).benchFileGiven = performance.now();
      }, { capture: true, once: true });
      return performance.now();
    });
    await page.setInputFiles('#open-file', { name: 'plan-25.xml', mimeType: 'text/xml', buffer: plan25 });
    const drawn = /** @type {number} */ (await (await page.waitForFunction(
        () => document.querySelectorAll('#config-list tbody tr').length === 25 ? performance.now() : false,
        null, { timeout: 120_000 })).jsonValue());
    const given = /** @type {number} */ (await page.evaluate(() => /** @type {any} */ (window).benchFileGiven));
    into.startup.push(ready);
    into.open.push(drawn - openStart);
    into.total.push(ready + (drawn - openStart));
    into.given.push(drawn - given);
    into.totalGiven.push(ready + (drawn - given));
    await context.close();
  }

  /** @type {{total: number[], startup: number[], open: number[], given: number[], totalGiven: number[], plain: number[], worker: number[]}} */
  const shown = { total: [], startup: [], open: [], given: [], totalGiven: [], plain: [], worker: [] };
  const others = otherPages.map(() => ({ total: [], startup: [], open: [], given: [], totalGiven: [] }));
  for (let i = 0; i < reps; ++i) {
    await showPlan(paths.page, shown);
    for (const [k, other] of otherPages.entries()) await showPlan(other, others[k]);
    for (const [file, times] of /** @type {[string, number[]][]} */ ([[plainFile, shown.plain], [workerFile, shown.worker]])) {
      const context = await browser.newContext({ viewport: { width: 1280, height: 900 } });
      const page = await context.newPage();
      await page.goto(pathToFileURL(file).href, { waitUntil: 'commit' });
      const drawn = /** @type {number} */ (await (await page.waitForFunction(
          () => document.readyState === 'complete' &&
              document.querySelectorAll('#config-list tbody tr').length === 25 ? performance.now() : false,
          null, { timeout: 60_000 })).jsonValue());
      times.push(drawn);
      await context.close();
    }
  }
  console.log('(a) a plan of 25 configurations shown, from file://');
  const startup = line('page: navigation to ready (module started)', shown.startup);
  const open = line('page: Load, from the driver\'s call to the rows drawn', shown.open);
  const given = line('page: Load, from the file given to the rows drawn', shown.given);
  const total = line('page: start-up + Load (driver)', shown.total);
  const totalGiven = line('page: start-up + Load (file given)', shown.totalGiven);
  const plain = line('plain HTML table of the same 25 rows', shown.plain);
  const worker = line('the same table, its rows sent by a Web Worker', shown.worker);
  console.log(`  page / plain table: ${(totalGiven / plain).toFixed(2)} × from the file given, ` +
              `${(total / plain).toFixed(2)} × with the driver's hand-over (start-up ${startup.toFixed(0)} ms, ` +
              `Load ${given.toFixed(0)} ms, ${open.toFixed(0)} ms with the hand-over)`);
  console.log(`  a table drawn from a Web Worker / plain table: ${(worker / plain).toFixed(2)} ×`);
  for (const [k, other] of otherPages.entries()) {
    const label = path.basename(other);
    const otherStartup = line(`${label}: navigation to ready`, others[k].startup);
    const otherGiven = line(`${label}: Load, from the file given`, others[k].given);
    const otherTotal = line(`${label}: start-up + Load (file given)`, others[k].totalGiven);
    console.log(`  ${label} / plain table: ${(otherTotal / plain).toFixed(2)} × (start-up ${otherStartup.toFixed(0)} ms, ` +
                `Load ${otherGiven.toFixed(0)} ms)`);
  }
  console.log('');

  // (b) and (c): one page holding the 1,000 configurations ----------------------------------
  const summary1000 = (await nativeSummary(file1000)).json;
  const { page, context } = await openPlanner(browser);
  await openPlan(page, 'plan-1000.xml', plan1000,
                 { rows: 1000, firstName: summary1000.configurations[0].name });

  // An edit typed into the page: a digit added to Expected Duration, then taken away again
  // (an even number of keys, so that the plan ends as it was).
  const typed = [];
  const field = page.locator('#expectedRecordDurationDays');
  const keys = 2 * Math.ceil(Math.max(reps, 9) / 2);
  for (let i = 0; i < keys; ++i) {
    await field.click();
    await field.press('End');
    const start = Date.now();
    await redrawn(page, () => field.press(i % 2 ? 'Backspace' : '5'));
    typed.push(Date.now() - start);
  }
  // The module alone, called as the page calls it; the planning inputs put back at the end.
  const inputs = { expectedRecordDurationDays: summary1000.planning.expectedRecordDurationDays,
                   availableStorageSpace: summary1000.planning.availableStorageSpace,
                   unit: summary1000.planning.unit };
  const roundTrips = [];
  for (let i = 0; i < keys; ++i) {
    roundTrips.push(await page.evaluate(async (json) => {
      const planner = /** @type {any} */ (window).ostrelPlanner;
      const start = performance.now();
      await planner.call('setPlanning', json);
      await planner.call('view');
      return performance.now() - start;
    }, JSON.stringify({ ...inputs, expectedRecordDurationDays: inputs.expectedRecordDurationDays + 1 + (i % 2) })));
  }
  await page.evaluate((json) => /** @type {any} */ (window).ostrelPlanner.call('setPlanning', json),
                      JSON.stringify(inputs));
  console.log('(b) a plan of 1,000 configurations recalculated after one edit');
  line('module: setPlanning + view, from the page', roundTrips);
  line('page: one key typed in Expected Duration to redrawn', typed);
  console.log('');

  // (e) ------------------------------------------------------------------------------------
  // Each repetition in a page of its own: the Load of the 1,000 configurations from the input's
  // change event (the driver's hand-over of the file, a task of its own, left out), then every
  // row deleted and the Undo of it from the key.
  /** @param {import('playwright-core').Page} p */
  const watchTasks = (p) => p.evaluate(() => {
    const w = /** @type {any} */ (window);
    w.benchTasks = [];
    new PerformanceObserver((list) => {
      for (const entry of list.getEntries()) w.benchTasks.push({ start: entry.startTime, duration: entry.duration });
    }).observe({ type: 'longtask' });
  });
  /** @param {import('playwright-core').Page} p @param {number} from @returns {Promise<{longest: number, over: number, drawn: number}>} */
  const tasksSince = (p, from) => p.evaluate(async (since) => {
    const drawn = await new Promise((resolve) => {
      const check = () => (document.querySelector('#config-list[aria-busy]') ? requestAnimationFrame(check) : resolve(performance.now()));
      check();
    });
    // Tasks end before the observer hears of them.
    await new Promise((resolve) => setTimeout(resolve, 300));
    const tasks = /** @type {any} */ (window).benchTasks.filter((/** @type {any} */ t) => t.start >= since);
    return { longest: Math.max(0, ...tasks.map((/** @type {any} */ t) => t.duration)), over: tasks.length,
             drawn: /** @type {number} */ (drawn) - since };
  }, from);
  const load = { longest: /** @type {number[]} */ ([]), over: /** @type {number[]} */ ([]), drawn: /** @type {number[]} */ ([]) };
  const undo = { longest: /** @type {number[]} */ ([]), over: /** @type {number[]} */ ([]), drawn: /** @type {number[]} */ ([]) };
  for (let i = 0; i < Math.max(3, Math.ceil(reps / 2)); ++i) {
    const fresh = await openPlanner(browser);
    const p = fresh.page;
    await watchTasks(p);
    await p.evaluate(() => document.getElementById('open-file')?.addEventListener('change', () => {
      /** @type {any} */ (window).benchFileGiven = performance.now();
    }, { capture: true, once: true }));
    await openPlan(p, 'plan-1000.xml', plan1000, { rows: 1000, firstName: summary1000.configurations[0].name });
    const loaded = await tasksSince(p, await p.evaluate(() => /** @type {any} */ (window).benchFileGiven));
    for (const key of /** @type {const} */ (['longest', 'over', 'drawn'])) load[key].push(loaded[key]);
    await p.focus('#config-list');
    await p.keyboard.press('Control+a');
    await p.keyboard.press('Delete');
    await p.waitForFunction(() => /** @type {HTMLDialogElement} */ (document.getElementById('message')).open);
    await p.click('#message-yes');
    await p.waitForFunction(() => document.querySelectorAll('#config-list tbody tr').length === 0);
    await p.focus('#config-list');
    await p.evaluate(() => document.addEventListener('keydown', () => {
      /** @type {any} */ (window).benchKey = performance.now();
    }, { capture: true, once: true }));
    await p.keyboard.press('Control+z');
    await p.waitForFunction(() => document.getElementById('config-list')?.getAttribute('aria-rowcount') === '1001', null, { timeout: 120_000 });
    const undone = await tasksSince(p, await p.evaluate(() => /** @type {any} */ (window).benchKey));
    for (const key of /** @type {const} */ (['longest', 'over', 'drawn'])) undo[key].push(undone[key]);
    await fresh.context.close();
  }
  console.log('(e) the main thread with 1,000 configurations (long tasks: over 50 ms; 0 = none)');
  line('Load: the longest task, from the file given', load.longest);
  console.log(`  Load: tasks over 50 ms, each repetition: ${load.over.join(', ')}`);
  line('Load: from the file given to the list whole', load.drawn);
  line('Undo of deleting all: the longest task, from the key', undo.longest);
  console.log(`  Undo: tasks over 50 ms, each repetition: ${undo.over.join(', ')}`);
  line('Undo of deleting all: from the key to the list whole', undo.drawn);
  console.log('');

  // (f) ------------------------------------------------------------------------------------
  await largePlanFigures(site);

  const inPage = [];
  const native = [];
  const nativePdf = path.join(scratch, 'native.pdf');
  // The page's paper follows the browser's locale: the native report is made on the same.
  const paper = (await page.inputValue('#paper')).toLowerCase();
  /** @type {Buffer | null} */
  let lastPdf = null;
  for (let i = 0; i < Math.max(3, Math.ceil(reps / 2)); ++i) {
    let start = Date.now();
    const printed = await download(page, () => page.click('#print'));
    inPage.push(Date.now() - start);
    lastPdf = printed.bytes;
    start = Date.now();
    await new Promise((resolve, reject) => execFile(paths.cli, ['report', file1000, '-o', nativePdf, '--force', '--quiet', '--paper', paper],
        (error) => (error ? reject(error) : resolve(null))));
    native.push(Date.now() - start);
  }
  console.log('(c) the PDF report of 1,000 configurations');
  const pagePdf = line('page: Print to the download', inPage);
  const nativeTime = line('native ostrel-storage report (process included)', native);
  const pageBytes = lastPdf ? lastPdf.length : 0;
  const nativeBytes = (await stat(nativePdf)).size;
  const same = lastPdf ? withoutTimeStamp(await pdfText(lastPdf)) ===
      withoutTimeStamp(await pdfText(await readFile(nativePdf))) : false;
  console.log(`  page / native: ${(pagePdf / nativeTime).toFixed(1)} ×; PDF ${pageBytes} bytes in the page, ` +
              `${nativeBytes} native; same text: ${same ? 'yes' : 'NO'}\n`);
  await context.close();

  // (d) -----------------------------------------------------------------------------------
  const single = await readFile(paths.page);
  console.log('(d) the single file');
  console.log(`  ${path.basename(paths.page)}: ${single.length} bytes (${(single.length / 1048576).toFixed(2)} MiB), ` +
              `${gzipSync(single, { level: 9 }).length} bytes gzipped`);
  }
} finally {
  await browser.close();
  await rm(scratch, { recursive: true, force: true });
}

/**
 * The peak resident set of the browser's renderer processes (the tab, its worker within), in
 * bytes: from /proc, the children of the browser's process that run as renderers.
 * @returns {Promise<number>}
 */
async function rendererPeakBytes() {
  const root = browser.process ? /** @type {any} */ (browser).process()?.pid : undefined;
  let peak = 0;
  for (const entry of await readdir('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const cmdline = await readFile(`/proc/${entry}/cmdline`, 'utf8');
      if (!cmdline.includes('--type=renderer')) continue;
      const status = await readFile(`/proc/${entry}/status`, 'utf8');
      if (root !== undefined && !(await descendsFrom(Number(entry), root))) continue;
      const hwm = /VmHWM:\s+(\d+) kB/.exec(status);
      if (hwm) peak = Math.max(peak, Number(hwm[1]) * 1024);
    } catch {
      /* gone */
    }
  }
  return peak;
}

/** @param {number} pid @param {number} root */
async function descendsFrom(pid, root) {
  for (let at = pid; at > 1;) {
    if (at === root) return true;
    const status = await readFile(`/proc/${at}/status`, 'utf8');
    at = Number((/PPid:\s+(\d+)/.exec(status) || [])[1] || 0);
  }
  return false;
}

/** (f) A plan of 100,000 configurations, each repetition in a browser of its own. @param {string} site */
async function largePlanFigures(site) {
  const count = 100_000;
  const bytes = Buffer.from(repeatedPlan(site, count));
  // Given as a file: the driver hands over no buffer this large.
  const file = path.join(scratch, `plan-${count}.xml`);
  await writeFile(file, bytes);
  const toFigures = [];
  const toEnd = [];
  const toAnywhere = [];
  const memory = [];
  for (let i = 0; i < 3; ++i) {
    const own = await launchBrowser();
    const saved = browser;
    browser = own;
    try {
      const { page, context } = await openPlanner(own);
      await page.evaluate(() => document.getElementById('open-file')?.addEventListener('change', () => {
        /** @type {any} */ (window).benchFileGiven = performance.now();
      }, { capture: true, once: true }));
      const before = Number(await page.evaluate(() => document.body.dataset.version || 0));
      await page.setInputFiles('#open-file', file);
      await page.waitForFunction(([v, rows]) => Number(document.body.dataset.version || 0) > v &&
          document.getElementById('config-list')?.getAttribute('aria-rowcount') === String(rows + 1),
      [before, count], { timeout: 300_000, polling: 'raf' });
      toFigures.push(await page.evaluate(() => performance.now() - /** @type {any} */ (window).benchFileGiven));
      // End: from the key to the last row drawn.
      await page.focus('#config-list');
      await page.evaluate(() => document.addEventListener('keydown', () => {
        /** @type {any} */ (window).benchKey = performance.now();
      }, { capture: true, once: true }));
      await page.keyboard.press('End');
      toEnd.push(await page.evaluate(async (last) => {
        await new Promise((resolve) => {
          const check = () => (document.getElementById(`config-row-${last}`) ? resolve(null) : requestAnimationFrame(check));
          check();
        });
        return performance.now() - /** @type {any} */ (window).benchKey;
      }, count - 1));
      // A scroll to anywhere: from setting the scroll position to that row drawn, painted.
      toAnywhere.push(await page.evaluate(async (rows) => {
        const wrap = /** @type {HTMLElement} */ (document.getElementById('config-list')?.parentElement);
        const times = [];
        for (const share of [0.13, 0.5, 0.77, 0.31]) {
          const start = performance.now();
          wrap.scrollTop = (wrap.scrollHeight - wrap.clientHeight) * share;
          const wanted = Math.floor(rows * share * 0.98);
          await new Promise((resolve) => {
            const check = () => {
              const first = Number(document.querySelector('#config-list tbody tr')?.getAttribute('data-row'));
              if (first >= wanted - 100) requestAnimationFrame(() => resolve(null));
              else requestAnimationFrame(check);
            };
            check();
          });
          times.push(performance.now() - start);
        }
        return Math.max(...times);
      }, count));
      memory.push(await rendererPeakBytes());
      await context.close();
    } finally {
      browser = saved;
      await own.close();
    }
  }
  console.log(`(f) a plan of ${count.toLocaleString('en')} configurations (${(bytes.length / 1048576).toFixed(0)} MiB)`);
  line('Load: from the file given to the figures and the list', toFigures);
  line('End: from the key to the last row drawn', toEnd);
  line('a scroll anywhere: to that row drawn (the slowest of 4)', toAnywhere);
  const mib = memory.map((b) => b / 1048576);
  console.log(`  the tab's peak resident memory: median ${median(mib).toFixed(0)} MiB ` +
              `(min ${Math.min(...mib).toFixed(0)}, max ${Math.max(...mib).toFixed(0)})\n`);
}
