// The page's Rename and New plan, Delete of a selected row among same-named rows, and the page's
// security policy kept through a whole use. What the commands decide is tested in the core
// (tests/web/planner_test.cpp); here each reaches the module and its outcome is shown.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { mkdtemp, readFile, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { promisify } from 'node:util';

import {
  dialogState, download, launchBrowser, listRows, openPlan, openPlanner, openSitePlan, paths,
  redrawn, selectedRows, texts, until,
} from './harness.mjs';

/** @typedef {import('playwright-core').Browser} Browser */
/** @typedef {import('playwright-core').Page} Page */

/** @type {Browser} */
let browser;
before(async () => { browser = await launchBrowser(); });
after(async () => { await browser?.close(); });

/** @param {Page} page @param {number} row */
async function select(page, row) {
  await page.locator('#config-list tbody tr').nth(row).locator('td').nth(1).click();
  await until(page, `document.querySelectorAll('#config-list tbody tr')[${row}]?.getAttribute('aria-selected') === 'true'`);
}

/** @param {Page} page @returns {Promise<string[]>} the list's names */
async function names(page) {
  return (await listRows(page)).map((cells) => cells[1]);
}

/** @param {Page} page the message box's title, text and the label of its default button */
async function message(page) {
  await dialogState(page, 'message');
  return page.evaluate(() => ({
    title: document.getElementById('message-title')?.textContent,
    text: document.getElementById('message-text')?.textContent,
    detail: document.getElementById('message-detail')?.textContent,
    defaultButton: document.querySelector('#message button.default:not([hidden])')?.textContent,
  }));
}

describe('Rename', () => {
  for (const [how, start] of /** @type {[string, (page: Page) => Promise<void>][]} */ ([
    ['by its button', (page) => page.click('#rename')],
    ['by F2 on the list', (page) => page.locator('#config-list').press('F2')],
  ])) {
    test(`${how}: the name changes as one step of undo, a taken name is refused`, async () => {
      const { context, page, errors } = await openPlanner(browser);
      try {
        await openSitePlan(page);
        await select(page, 1);
        await start(page);
        await dialogState(page, 'rename-dialog');
        assert.equal((await texts(page, ['rename-name', 'rename-title']))['rename-name'], 'Car Park');
        await page.fill('#rename-name', 'Entrance');
        await page.locator('#rename-name').press('Enter');
        assert.deepEqual(await message(page), {
          title: 'Validation Error', detail: '', defaultButton: 'OK',
          text: 'The configuration name already exists. Please type another config name',
        });
        await page.click('#message-ok');
        assert.ok(await page.evaluate(() => /** @type {HTMLDialogElement} */ (document.getElementById('rename-dialog')).open),
                  'the dialog stays for another name');
        await page.fill('#rename-name', 'Gate');
        await redrawn(page, () => page.click('#rename-ok'));
        await dialogState(page, 'rename-dialog', false);
        assert.deepEqual(await names(page), ['Entrance', 'Gate', 'Lobby & Café']);
        assert.deepEqual(await selectedRows(page), [1]);
        assert.equal(await page.getAttribute('#undo', 'title'), 'Undo Rename Car Park to Gate (Ctrl+Z)');
        assert.equal(await page.title(), 'site.xml* - Ostrel Storage Space Calculator');
        await redrawn(page, () => page.locator('#config-list').press('Control+z'));
        assert.deepEqual(await names(page), ['Entrance', 'Car Park', 'Lobby & Café']);
        assert.equal(await page.title(), 'site.xml - Ostrel Storage Space Calculator');
        assert.deepEqual(errors, []);
      } finally {
        await context.close();
      }
    });
  }
});

describe('New plan', () => {
  test('with unsaved work it asks first: Cancel keeps the plan, Discard starts an untitled one that Undo takes back', async () => {
    const { context, page, errors } = await openPlanner(browser);
    try {
      await openSitePlan(page);
      await select(page, 0);
      await redrawn(page, () => page.click('#delete').then(() => page.click('#message-yes')));
      await page.locator('#config-list').press('Alt+n');
      assert.deepEqual(await message(page), {
        title: 'Confirmation', detail: '', defaultButton: 'Save',
        text: 'Save changes to site.xml before starting a new plan?',
      });
      await page.click('#message-cancel');
      await dialogState(page, 'message', false);
      assert.deepEqual(await names(page), ['Car Park', 'Lobby & Café']);

      await page.click('#new-plan');
      await message(page);
      await redrawn(page, () => page.click('#message-no'));
      assert.deepEqual(await listRows(page), []);
      assert.equal(await page.title(), 'Untitled - Ostrel Storage Space Calculator');
      assert.equal(await page.getAttribute('#undo', 'title'), 'Undo New Plan (Ctrl+Z)');
      await redrawn(page, () => page.click('#undo'));
      assert.deepEqual(await names(page), ['Car Park', 'Lobby & Café']);
      assert.equal(await page.title(), 'site.xml* - Ostrel Storage Space Calculator');
      assert.deepEqual(errors, []);
    } finally {
      await context.close();
    }
  });

  test('without unsaved work it asks nothing', async () => {
    const { context, page, errors } = await openPlanner(browser);
    try {
      await openSitePlan(page);
      await redrawn(page, () => page.locator('#config-list').press('Alt+n'));
      assert.deepEqual(await listRows(page), []);
      assert.ok(!(await page.evaluate(() => /** @type {HTMLDialogElement} */ (document.getElementById('message')).open)));
      assert.deepEqual(errors, []);
    } finally {
      await context.close();
    }
  });
});

test('Delete removes the selected row, not the first of its name', async () => {
  const { context, page, errors } = await openPlanner(browser);
  try {
    const site = await readFile(path.join(paths.plans, 'site.xml'), 'utf8');
    assert.ok(site.includes('Car Park'));
    await openPlan(page, 'twins.xml', Buffer.from(site.replace('Car Park', 'Entrance')), { rows: 3, firstName: 'Entrance' });
    const camerasBefore = (await listRows(page)).map((cells) => cells[3]);
    await select(page, 1);
    await page.locator('#config-list').press('Delete');
    assert.deepEqual(await message(page), {
      title: 'Confirmation', detail: 'Entrance', defaultButton: 'No',
      text: 'Do you want to remove the selected configuration?',
    });
    await redrawn(page, () => page.click('#message-yes'));
    const rows = await listRows(page);
    assert.deepEqual(rows.map((cells) => cells[1]), ['Entrance', 'Lobby & Café']);
    assert.deepEqual(rows.map((cells) => cells[3]), [camerasBefore[0], camerasBefore[2]]);
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});

/**
 * A transport stream of some 30 MB, long enough for the measuring worker's read ahead.
 * @param {string} folder
 */
async function longRecording(folder) {
  const run = promisify(execFile);
  const clip = path.join(folder, 'clip.ts');
  const long = path.join(folder, 'long.ts');
  await run('ffmpeg', ['-v', 'error', '-f', 'lavfi', '-i', 'testsrc2=size=320x240:rate=25:duration=2',
                       '-c:v', 'libx264', '-preset', 'ultrafast', '-b:v', '2M', '-f', 'mpegts', clip]);
  await run('ffmpeg', ['-v', 'error', '-stream_loop', '60', '-i', clip, '-c', 'copy', '-f', 'mpegts', long]);
  return long;
}

test('the security policy allows no eval and no inline script, and nothing breaks it through open, edit, save, print and measure', async () => {
  const context = await browser.newContext({ acceptDownloads: true, viewport: { width: 1280, height: 900 } });
  await context.addInitScript(() => {
    const seen = /** @type {string[]} */ ((/** @type {any} */ (window)).policyViolations = []);
    document.addEventListener('securitypolicyviolation',
        (event) => seen.push(`${event.violatedDirective} ${event.blockedURI}`));
  });
  /** @type {string[]} */
  const reports = [];
  const page = await context.newPage();
  /** @param {import('playwright-core').ConsoleMessage} entry */
  const listen = (entry) => {
    if (/Content.Security.Policy|unsafe-eval|unsafe-inline/i.test(entry.text())) reports.push(entry.text());
  };
  page.on('console', listen);
  let workers = 0;
  page.on('worker', (worker) => {
    workers += 1;
    worker.on('console', listen);
  });
  page.on('pageerror', (error) => reports.push(String(error)));
  const scratch = await mkdtemp(path.join(tmpdir(), 'ostrel-policy-'));
  try {
    const { pathToFileURL } = await import('node:url');
    await page.goto(pathToFileURL(paths.page).href);
    await until(page, () => document.body.dataset.ready === '1');
    const policy = await page.getAttribute('meta[http-equiv="Content-Security-Policy"]', 'content') || '';
    const scriptSrc = (policy.split(';').map((part) => part.trim()).find((part) => part.startsWith('script-src ')) || '')
        .split(/\s+/);
    assert.ok(scriptSrc.length > 2, policy);
    for (const refused of ["'unsafe-eval'", "'unsafe-inline'", 'blob:', 'data:', '*']) {
      assert.ok(!scriptSrc.includes(refused), `${refused} in ${policy}`);
    }
    assert.ok(scriptSrc.slice(1).every((source) => source === "'wasm-unsafe-eval'" || /^'sha256-[A-Za-z0-9+/=]+'$/.test(source)),
              policy);

    await openSitePlan(page);
    await select(page, 0);
    await page.locator('#config-list').press('Enter');
    await dialogState(page, 'editor');
    await page.fill('#editor-cameras', '3');
    await redrawn(page, () => page.click('#editor-ok'));
    const saved = await download(page, () => page.locator('#config-list').press('Control+s'));
    assert.match(saved.bytes.toString('utf8'), /<NumberOfCamera>3<\/NumberOfCamera>/);
    const printed = await download(page, () => page.click('#print'));
    assert.equal(printed.bytes.subarray(0, 5).toString('latin1'), '%PDF-');

    // The measuring worker, and the workers it starts to read a long recording ahead.
    const before = workers;
    await page.evaluate(() => {
      const input = document.createElement('input');
      input.type = 'file';
      input.id = 'policy-recording';
      input.hidden = true;
      document.body.append(input);
    });
    await page.setInputFiles('#policy-recording', [await longRecording(scratch)]);
    const measured = await page.evaluate(async () =>
      (/** @type {any} */ (window)).ostrelMeasure(
          /** @type {HTMLInputElement} */ (document.getElementById('policy-recording')).files, {}));
    assert.equal(measured.recordings.length, 1, JSON.stringify(measured.failures));
    assert.ok(workers - before > 2, `${workers - before} workers started to measure`);

    assert.deepEqual(await page.evaluate(() => (/** @type {any} */ (window)).policyViolations), []);
    assert.deepEqual(reports, []);
  } finally {
    await context.close();
    await rm(scratch, { recursive: true, force: true });
  }
});
