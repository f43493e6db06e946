// @ts-check
// What the browser tests and the page benchmark share: Debian's Chromium driven by
// playwright-core, the page opened from file://, the page's figures read by the ids of its
// contract, downloads captured, and the native ostrel-storage run for the figures to compare.
//
// Environment (set by CTest, see CMakeLists.txt; the defaults suit a run from the source tree):
//   OSTREL_PAGE      the single-file page (build/web/ostrel-planner.html)
//   OSTREL_CLI       the native ostrel-storage (build/release/cli/ostrel-storage)
//   OSTREL_PLANS     the fixture plans (tests/cli/plans)
//   OSTREL_CHROMIUM  the browser (/usr/bin/chromium)
//   NODE_PATH        the folder holding playwright-core (npm ci in the build folder)
import { execFile } from 'node:child_process';
import { existsSync } from 'node:fs';
import { readFile } from 'node:fs/promises';
import { createRequire } from 'node:module';
import path from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

const sourceRoot = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');

export const paths = {
  page: process.env.OSTREL_PAGE || path.join(sourceRoot, 'build/web/ostrel-planner.html'),
  cli: process.env.OSTREL_CLI || path.join(sourceRoot, 'build/release/cli/ostrel-storage'),
  plans: process.env.OSTREL_PLANS || path.join(sourceRoot, 'tests/cli/plans'),
  chromium: process.env.OSTREL_CHROMIUM || '/usr/bin/chromium',
};

/**
 * playwright-core, from NODE_PATH (ES modules do not read it, require does), else from the
 * build folders where CMake installs it.
 * @returns {typeof import('playwright-core')}
 */
function loadPlaywright() {
  const require = createRequire(import.meta.url);
  try {
    return require('playwright-core');
  } catch (error) {
    for (const folder of ['build/web/web/tests/node_modules', 'build/web/tests/node_modules']) {
      const candidate = path.join(sourceRoot, folder, 'playwright-core');
      if (existsSync(candidate)) return require(candidate);
    }
    throw new Error('playwright-core not found: set NODE_PATH to the node_modules that ' +
                    '"npm ci" made in the build folder of web/tests (' + String(error) + ')');
  }
}

/** @typedef {import('playwright-core').Browser} Browser */
/** @typedef {import('playwright-core').BrowserContext} BrowserContext */
/** @typedef {import('playwright-core').Page} Page */

/** @returns {Promise<Browser>} */
export async function launchBrowser() {
  if (!existsSync(paths.page)) {
    throw new Error(`The page ${paths.page} does not exist: build the web preset first`);
  }
  const { chromium } = loadPlaywright();
  const asRoot = typeof process.getuid === 'function' && process.getuid() === 0;
  return chromium.launch({
    executablePath: paths.chromium,
    headless: true,
    args: asRoot ? ['--no-sandbox'] : [],
  });
}

/**
 * A page of its own context (its own storage), with the planner ready.
 * @param {Browser} browser
 * @param {{viewport?: {width: number, height: number}, context?: BrowserContext}} [options]
 */
export async function openPlanner(browser, options = {}) {
  const context = options.context ||
      await browser.newContext({ acceptDownloads: true, viewport: options.viewport || { width: 1280, height: 900 } });
  const page = await context.newPage();
  /** @type {string[]} */
  const errors = [];
  page.on('pageerror', (error) => errors.push(String(error)));
  page.on('console', (message) => { if (message.type() === 'error') errors.push(message.text()); });
  // A leave-the-page question must not stop a reload.
  page.on('dialog', (dialog) => { void (dialog.type() === 'beforeunload' ? dialog.accept() : dialog.dismiss()); });
  await page.goto(pathToFileURL(paths.page).href);
  await waitReady(page);
  return { context, page, errors };
}

/** @param {Page} page */
export async function waitReady(page, timeout = 60_000) {
  await page.waitForFunction(() => document.body && document.body.dataset.ready === '1', null, { timeout });
}

/** @param {Page} page */
export async function version(page) {
  return page.evaluate(() => Number(document.body.dataset.version || 0));
}

/**
 * Runs action and waits until the page has redrawn after it.
 * @template T
 * @param {Page} page
 * @param {() => Promise<T>} action
 * @returns {Promise<T>}
 */
export async function redrawn(page, action, timeout = 120_000) {
  const before = await version(page);
  const result = await action();
  await page.waitForFunction((v) => Number(document.body.dataset.version || 0) > v, before, { timeout });
  return result;
}

/**
 * Waits for a condition in the page (a function of no arguments run there).
 * @param {Page} page
 * @param {string | (() => any)} condition
 */
export async function until(page, condition, timeout = 60_000) {
  await page.waitForFunction(condition, null, { timeout, polling: 50 });
}

/**
 * The planner's answer to method once condition holds for it, asked again at each frame the page
 * draws: the worker answers the page's changes in its own time, and no clock is waited out.
 * @param {Page} page
 * @param {string} method
 * @param {any[]} args
 * @param {(result: any) => boolean} condition
 */
export async function callUntil(page, method, args, condition, frames = 1200) {
  let result;
  for (let frame = 0; frame < frames; ++frame) {
    result = await call(page, method, ...args);
    if (condition(result)) return result;
    await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => resolve(undefined))));
  }
  throw new Error(`${method} never gave what the test waits for; last: ${JSON.stringify(result)}`);
}

/**
 * A method of the planner in the worker; JSON texts come back parsed.
 * @param {Page} page
 * @param {string} method
 * @param {...any} args
 */
export async function call(page, method, ...args) {
  const result = await page.evaluate(
      ([m, a]) => /** @type {any} */ (window).ostrelPlanner.call(m, ...a), /** @type {[string, any[]]} */ ([method, args]));
  if (typeof result === 'string') {
    try { return JSON.parse(result); } catch { return result; }
  }
  return result;
}

/**
 * Opens a plan through the hidden file input, as Load Configuration does.
 * @param {Page} page
 * @param {string} name
 * @param {Buffer} bytes
 */
export async function openFile(page, name, bytes) {
  await page.setInputFiles('#open-file', { name, mimeType: 'text/xml', buffer: bytes });
}

/**
 * Opens a plan that loads: waits for the redraw that shows its rows.
 * @param {Page} page
 * @param {string} name
 * @param {Buffer} bytes
 * @param {{rows: number, firstName?: string}} expect the plan's configurations, and the name of
 *     the first one (so that a plan of as many rows as the one shown before is told apart)
 */
export async function openPlan(page, name, bytes, expect) {
  const before = await version(page);
  await openFile(page, name, bytes);
  await page.waitForFunction(([v, count, first]) => {
    if (Number(document.body.dataset.version || 0) <= v) return false;
    // The list draws the rows in view; it counts them all for screen readers.
    const table = document.getElementById('config-list');
    if (Number(table?.getAttribute('aria-rowcount')) !== count + 1) return false;
    if (first === null) return true;
    const rows = document.querySelectorAll('#config-list tbody tr');
    if (rows.length === 0) return false;
    const cells = rows[0].querySelectorAll(':scope > td, :scope > th');
    return cells.length > 1 && (cells[1].textContent || '').replace(/\s+/g, ' ').trim() === first;
  }, /** @type {[number, number, string | null]} */ ([before, expect.rows, expect.firstName ?? null]),
  { timeout: 120_000, polling: 100 });
}

/**
 * Every row of the list as one sees it scrolling it from top to bottom (the list draws only the
 * rows in view), then scrolled back.
 * @param {Page} page
 * @returns {Promise<{cells: string[], selected: boolean}[]>} by row, from 0
 */
export async function scrolledRows(page) {
  return page.evaluate(async () => {
    const table = /** @type {HTMLElement} */ (document.getElementById('config-list'));
    const wrap = /** @type {HTMLElement} */ (table.parentElement);
    const kept = wrap.scrollTop;
    /** @type {{cells: string[], selected: boolean}[]} */
    const rows = [];
    const frame = () => new Promise((resolve) => requestAnimationFrame(() => resolve(null)));
    const read = () => {
      for (const row of /** @type {NodeListOf<HTMLElement>} */ (document.querySelectorAll('#config-list tbody tr'))) {
        rows[Number(row.dataset.row)] = {
          cells: Array.from(row.querySelectorAll(':scope > td, :scope > th'),
                            (cell) => (cell.textContent || '').replace(/\s+/g, ' ').trim()),
          selected: row.getAttribute('aria-selected') === 'true',
        };
      }
    };
    wrap.scrollTop = 0;
    await frame();
    read();
    while (wrap.scrollTop + wrap.clientHeight < wrap.scrollHeight - 1) {
      const before = wrap.scrollTop;
      wrap.scrollTop += Math.max(1, wrap.clientHeight - 30);
      await frame();
      read();
      if (wrap.scrollTop === before) break;
    }
    wrap.scrollTop = kept;
    await frame();
    return rows;
  });
}

/** @param {Page} page @returns {Promise<string[][]>} the cells of every row of the list */
export async function listRows(page) {
  return (await scrolledRows(page)).map((row) => row.cells);
}

/** @param {Page} page @returns {Promise<string[]>} */
export async function listHeadings(page) {
  return page.$$eval('#config-list thead th', (cells) => cells.map(
      (cell) => (cell.textContent || '').replace(/\s+/g, ' ').trim()));
}

/** @param {Page} page @returns {Promise<number[]>} the selected rows, from 0 */
export async function selectedRows(page) {
  return (await scrolledRows(page)).flatMap((row, index) => row.selected ? [index] : []);
}

/**
 * The text of each element, whitespace folded; the value of an input or select.
 * @param {Page} page
 * @param {string[]} ids
 * @returns {Promise<Record<string, string>>}
 */
export async function texts(page, ids) {
  return page.evaluate((list) => Object.fromEntries(list.map((id) => {
    const element = document.getElementById(id);
    if (!element) return [id, '<missing>'];
    const value = (element instanceof HTMLInputElement || element instanceof HTMLSelectElement ||
                   element instanceof HTMLTextAreaElement) ? element.value : element.textContent;
    return [id, (value || '').replace(/\s+/g, ' ').trim()];
  })), ids);
}

/** @param {Page} page @param {string} id */
export async function isOpen(page, id) {
  return page.evaluate((i) => {
    const element = document.getElementById(i);
    return element instanceof HTMLDialogElement && element.open;
  }, id);
}

/**
 * Runs action and returns the file it made the browser download.
 * @param {Page} page
 * @param {() => Promise<any>} action
 */
export async function download(page, action, timeout = 300_000) {
  const [file] = await Promise.all([page.waitForEvent('download', { timeout }), action()]);
  const where = await file.path();
  const failure = await file.failure();
  if (failure || !where) throw new Error(`download failed: ${failure}`);
  return { name: file.suggestedFilename(), bytes: await readFile(where) };
}

/**
 * The page's answer to a change: a redraw, or a question in dialog#message.
 * @param {Page} page
 * @param {number} before the version before the change
 * @returns {Promise<'redrawn' | 'asked'>}
 */
export async function redrawOrQuestion(page, before, timeout = 60_000) {
  const handle = await page.waitForFunction((v) => {
    const message = document.getElementById('message');
    if (message instanceof HTMLDialogElement && message.open) return 'asked';
    return Number(document.body.dataset.version || 0) > v ? 'redrawn' : false;
  }, before, { timeout, polling: 50 });
  return /** @type {'redrawn' | 'asked'} */ (await handle.jsonValue());
}

// ---------------------------------------------------------------- the native program

/**
 * @param {string[]} args
 * @returns {Promise<{code: number, stdout: Buffer, stderr: string}>}
 */
export function runCli(args) {
  if (!existsSync(paths.cli)) {
    return Promise.reject(new Error(`The native ${paths.cli} does not exist: ` +
        'cmake --build --preset release --target ostrel-storage (or set OSTREL_NATIVE_CLI)'));
  }
  return new Promise((resolve, reject) => {
    execFile(paths.cli, args, { encoding: 'buffer', maxBuffer: 1 << 30 }, (error, stdout, stderr) => {
      const code = error ? (typeof error.code === 'number' ? error.code : -1) : 0;
      if (error && code === -1) return reject(error);
      resolve({ code, stdout, stderr: stderr.toString('utf8') });
    });
  });
}

/** @param {string} planPath the figures of `ostrel-storage summary PLAN --format json` */
export async function nativeSummary(planPath) {
  const json = await runCli(['summary', planPath, '--format', 'json']);
  if (json.code !== 0) throw new Error(`summary ${planPath}: ${json.stderr}`);
  const text = await runCli(['summary', planPath]);
  if (text.code !== 0) throw new Error(`summary ${planPath}: ${text.stderr}`);
  /** @param {string} label */
  const line = (label) => {
    const found = text.stdout.toString('utf8').split('\n').find((l) => l.startsWith(label + ':'));
    return found ? found.slice(label.length + 1).trim() : '<none>';
  };
  return { json: JSON.parse(json.stdout.toString('utf8')), line };
}

/** @param {string} planPath @returns {Promise<Buffer>} the PDF of `ostrel-storage report PLAN -o -` */
export async function nativeReport(planPath, paper = '') {
  const result = await runCli(['report', planPath, '-o', '-', ...(paper ? ['--paper', paper] : [])]);
  if (result.code !== 0) throw new Error(`report ${planPath}: ${result.stderr}`);
  return result.stdout;
}

/**
 * The reason the native program gives for a plan it cannot read ("path: reason").
 * @param {string} planPath
 */
export async function nativeRefusal(planPath) {
  const result = await runCli(['summary', planPath]);
  if (result.code === 0) throw new Error(`${planPath} was read`);
  const first = result.stderr.split('\n')[0];
  return first.startsWith(planPath + ': ') ? first.slice(planPath.length + 2) : first;
}

/** @param {Buffer} pdf @returns {Promise<string>} pdftotext -layout */
export function pdfText(pdf) {
  return new Promise((resolve, reject) => {
    const child = execFile('pdftotext', ['-layout', '-', '-'], { maxBuffer: 1 << 30 }, (error, stdout) => {
      if (error) reject(error); else resolve(stdout);
    });
    child.stdin?.end(pdf);
  });
}

/** @param {string} text the report's text without its time stamp lines */
export function withoutTimeStamp(text) {
  return text.split('\n').filter((line) => !/Report Generation Time:/.test(line)).join('\n');
}

// ---------------------------------------------------------------- plans

/**
 * A plan of count configurations made from a plan file written by the desktop: its
 * configurations repeated in turn, each named after its source with a number ("Car Park 2"),
 * in the writer's own layout (CR LF, one element per line), so that the desktop writes it
 * back byte for byte. With extras, the plan's optional parts follow StorageCapacity as the
 * desktop writes them: disk inputs other than the defaults and project details.
 * @param {string} xml a plan as the desktop writes it, without the optional parts
 * @param {number} count
 * @param {{extras?: boolean}} [options]
 */
export function repeatedPlan(xml, count, options = {}) {
  const blocks = xml.match(/<ConfigData>\r\n[\s\S]*?<\/ConfigData>\r\n/g);
  if (!blocks || blocks.length === 0) throw new Error('no configurations in the plan');
  const start = xml.indexOf(blocks[0]);
  const end = xml.lastIndexOf(blocks[blocks.length - 1]) + blocks[blocks.length - 1].length;
  let body = '';
  for (let i = 0; i < count; ++i) {
    body += blocks[i % blocks.length].replace(/<ConfigName>([\s\S]*?)<\/ConfigName>/,
                                              (_, name) => `<ConfigName>${name} ${i + 1}</ConfigName>`);
  }
  let plan = xml.slice(0, start) + body + xml.slice(end);
  if (options.extras) {
    const capacityEnd = '</StorageCapacity>\r\n';
    const at = plan.indexOf(capacityEnd) + capacityEnd.length;
    const extras = ['<SitePlanning>', '<DiskSizeTB>12.0</DiskSizeTB>', '<RaidLevel>RAID 6</RaidLevel>',
                    '<DisksPerArray>10</DisksPerArray>', '<HotSpares>2</HotSpares>',
                    '<ReservePercent>10</ReservePercent>', '</SitePlanning>', '<Project>',
                    '<Name>Harbour &amp; Depot</Name>', '<Customer>Ostrel Marine</Customer>',
                    '<PreparedBy>Site survey</PreparedBy>', '<Notes>North gate&#10;South quay</Notes>',
                    '</Project>'].map((line) => line + '\r\n').join('');
    plan = plan.slice(0, at) + extras + plan.slice(at);
  }
  return plan;
}

/**
 * The rows that the list shows for the native summary's configurations (see calc/config_list).
 * @param {any} summary the JSON of ostrel-storage summary
 * @returns {string[][]}
 */
export function expectedRows(summary) {
  return summary.configurations.map((/** @type {any} */ c, /** @type {number} */ i) => [
    String(i + 1), c.name, c.storagePerDayText, String(c.cameras), c.resolution, String(c.frameRate),
    c.encoding, `${c.bitRateKbps} kbps`, c.recordingModeSummary, c.alarmsSummary,
    c.videoAnalyticsMetadata, c.motionHistoryRecording,
    // The Days Held column, only while the plan uses retention.
    ...(c.daysHeld === undefined ? [] : [`${c.daysHeld.toFixed(3)} days`]),
  ].map((cell) => String(cell).replace(/\s+/g, ' ').trim()));
}

/**
 * Waits until dialog#id is open (or closed).
 * @param {Page} page
 * @param {string} id
 */
export async function dialogState(page, id, open = true, timeout = 30_000) {
  await page.waitForFunction(([i, o]) => {
    const element = document.getElementById(/** @type {string} */ (i));
    return element instanceof HTMLDialogElement && element.open === o;
  }, /** @type {[string, boolean]} */ ([id, open]), { timeout, polling: 50 });
}

/**
 * Presses key (Tab or Shift+Tab) until the focused element matches selector; the number of
 * presses it took.
 * @param {Page} page
 * @param {string} key
 * @param {string} selector
 */
export async function tabTo(page, key, selector, most = 60) {
  for (let presses = 0; presses <= most; ++presses) {
    if (await page.evaluate((s) => !!document.activeElement && document.activeElement.matches(s), selector)) {
      return presses;
    }
    await page.keyboard.press(key);
  }
  const at = await page.evaluate(() => document.activeElement?.outerHTML.slice(0, 120));
  throw new Error(`${most} presses of ${key} did not reach ${selector} (focus on ${at})`);
}

/** @param {Page} page the fixture plan site.xml opened in the page */
export async function openSitePlan(page) {
  const bytes = await readFile(path.join(paths.plans, 'site.xml'));
  await openPlan(page, 'site.xml', bytes, { rows: 3, firstName: 'Entrance' });
  return bytes;
}

/**
 * Cancels the editor, answering Yes when the page asks whether to give up the changes (the
 * desktop asks "Do you want to cancel adding new configuration?").
 * @param {Page} page
 */
export async function cancelEditor(page) {
  await page.click('#editor-cancel');
  const outcome = await (await page.waitForFunction(() => {
    const message = document.getElementById('message');
    const editor = document.getElementById('editor');
    if (message instanceof HTMLDialogElement && message.open) return 'asked';
    return editor instanceof HTMLDialogElement && !editor.open ? 'closed' : false;
  }, null, { timeout: 30_000, polling: 50 })).jsonValue();
  if (outcome === 'asked') await page.click('#message-yes');
  await dialogState(page, 'editor', false);
}
