// @ts-check
// Files a user opens that are not plans or are too large, a plan whose names are longer than a
// plan keeps, the copy of unsaved work the browser keeps when the tab is reloaded, Save of a
// plan that has no file yet, and the report's paper.
import assert from 'node:assert/strict';
import { mkdtemp, readFile, rm, truncate, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';

import {
  call, callUntil, dialogState, download, isOpen, launchBrowser, listRows, nativeRefusal, openFile, openPlanner,
  openSitePlan, paths, redrawn, redrawOrQuestion, texts, version, waitReady,
} from './harness.mjs';

/** @typedef {import('./harness.mjs').Page} Page */

/** @type {import('./harness.mjs').Browser} */
let browser;
let scratch = '';
before(async () => {
  browser = await launchBrowser();
  scratch = await mkdtemp(path.join(tmpdir(), 'ostrel-files-'));
});
after(async () => {
  await browser?.close();
  if (scratch) await rm(scratch, { recursive: true, force: true });
});

const figureIds = ['storagePerDayText', 'storageRequiredText', 'maxRecordingDurationText', 'cameras',
                   'networkLoadText', 'averageWriteRateText', 'planText', 'expectedRecordDurationDays',
                   'availableStorageSpace', 'unit', 'diskSizeTB', 'raidLevel', 'disksPerArray'];

/** @param {Page} page everything the page shows of the plan */
async function shown(page) {
  return {
    rows: await listRows(page),
    figures: await texts(page, figureIds),
    title: await page.title(),
    history: await call(page, 'view').then((v) => ({ fileName: v.fileName, modified: v.modified,
                                                     canUndo: v.canUndo, canRedo: v.canRedo })),
  };
}

/**
 * Opens the file as give does, over the site plan: the page gives the desktop's message with
 * the native program's reason for that file, and the plan stays as it was.
 * @param {string} file
 * @param {(page: Page) => Promise<void>} give
 * @returns {Promise<string>} the reason
 */
async function refusedWithTheNativeReason(file, give) {
  const reason = await nativeRefusal(file);
  const { page, context, errors } = await openPlanner(browser);
  try {
    await openSitePlan(page);
    const before = await shown(page);
    await give(page);
    await dialogState(page, 'message');
    const message = await texts(page, ['message-text', 'message-detail']);
    const said = `${message['message-text']} ${message['message-detail']}`;
    assert.ok(said.includes('Error in reading configuration file.'), said);
    assert.ok(said.includes(reason), `"${said}" gives the reason "${reason}"`);
    await page.click('#message-ok');
    await dialogState(page, 'message', false);
    assert.deepEqual(await shown(page), before);
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
  return reason;
}

describe('a file that is not a plan is refused, with the reason, and the plan stays', () => {
  const cases = [
    { name: 'notes.xml', text: 'hello, not xml\n' },
    { name: 'other-root.xml', text: '<?xml version="1.0"?>\r\n<otherRoot>\r\n<CameraConfigs/>\r\n</otherRoot>\r\n' },
    { name: 'no-configurations.xml', text: '<?xml version="1.0"?>\r\n<ostrelStorageSpaceCalculatorConfig>\r\n' +
        '<CameraConfigs>\r\n</CameraConfigs>\r\n</ostrelStorageSpaceCalculatorConfig>\r\n' },
    { name: 'cut-short.xml', text: '<?xml version="1.0"?>\r\n<ostrelStorageSpaceCalculatorConfig>\r\n<CameraConfigs>\r\n<ConfigData>\r\n' },
  ];
  for (const c of cases) {
    test(c.name, async () => {
      const file = path.join(scratch, c.name);
      await writeFile(file, c.text);
      await refusedWithTheNativeReason(file, (page) => openFile(page, c.name, Buffer.from(c.text)));
    });
  }
});

test('a file larger than a plan may be is refused before it is read, with the native program\'s reason', async () => {
  // Sparse: 257 MiB that take no room and that the page must not read.
  const file = path.join(scratch, 'huge.xml');
  await writeFile(file, '');
  await truncate(file, 257 * 1048576);
  const reason = await refusedWithTheNativeReason(file, (page) => page.setInputFiles('#open-file', file));
  assert.match(reason, /256 MiB/);
});

test('a name longer than a plan keeps is cut on Load, and the message says so', async () => {
  const site = await readFile(path.join(paths.plans, 'site.xml'), 'utf8');
  const long = 'N'.repeat(1_000_000);
  const plan = site.replace('<ConfigName>Entrance</ConfigName>', `<ConfigName>${long}</ConfigName>`);
  assert.notEqual(plan, site);
  const { page, context, errors } = await openPlanner(browser);
  try {
    await openFile(page, 'long-name.xml', Buffer.from(plan));
    await dialogState(page, 'message');
    const said = (await texts(page, ['message-text', 'message-detail']));
    assert.match(`${said['message-text']} ${said['message-detail']}`,
                 /the name of configuration 1: 1000000 characters, the first 200 kept/);
    await page.click('#message-ok');
    await dialogState(page, 'message', false);
    assert.equal((await listRows(page))[0][1], 'N'.repeat(200));
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});

describe('reloading the tab with unsaved work offers it back', () => {
  /** @param {Page} page unsaved work: the site plan less its first row, one more camera on Lobby */
  async function unsavedSitePlan(page) {
    await openSitePlan(page);
    await page.locator('#config-list tbody tr').nth(0).locator('td').nth(1).click();
    const before = await version(page);
    await page.click('#delete');
    if (await redrawOrQuestion(page, before) === 'asked') await redrawn(page, () => page.click('#message-yes'));
    await page.locator('#config-list tbody tr').nth(1).locator('td').nth(1).click();
    await page.click('#edit');
    await dialogState(page, 'editor');
    await page.fill('#editor [name=cameras]', '3');
    await redrawn(page, () => page.click('#editor-ok'));
    await dialogState(page, 'editor', false);
  }

  /** @param {Page} page unsaved work never saved: one configuration added to the new plan */
  async function unsavedUntitledPlan(page) {
    await page.click('#add');
    await dialogState(page, 'editor');
    await page.fill('#editor [name=name]', 'Gate');
    await redrawn(page, () => page.click('#editor-ok'));
    await dialogState(page, 'editor', false);
  }

  const answers = [
    { answer: 'restore-yes', work: unsavedSitePlan, shows: 'the unsaved work of site.xml, still unsaved' },
    { answer: 'restore-yes', work: unsavedUntitledPlan, shows: 'the unsaved work of a new plan, untitled and unsaved' },
    { answer: 'restore-no', work: unsavedSitePlan, shows: 'a new plan' },
  ];
  for (const a of answers) {
    test(`#${a.answer} shows ${a.shows}`, async () => {
      const { page, context, errors } = await openPlanner(browser);
      try {
        const fresh = await shown(page);
        await a.work(page);
        const work = await shown(page);
        assert.equal(work.history.modified, true);

        await page.reload();
        await dialogState(page, 'restore', true, 60_000);
        await page.click(`#${a.answer}`);
        await dialogState(page, 'restore', false);
        await waitReady(page);
        const want = a.answer === 'restore-yes' ? work : fresh;
        await page.waitForFunction((n) => document.querySelectorAll('#config-list tbody tr').length === n,
                                   want.rows.length);
        const after = await shown(page);
        assert.deepEqual(after.rows, want.rows);
        assert.deepEqual(after.figures, want.figures);
        assert.equal(after.title, want.title);
        assert.deepEqual([after.history.fileName, after.history.modified],
                         [want.history.fileName, want.history.modified]);

        if (a.answer === 'restore-yes') {
          // Save writes it under its own name, an untitled plan's as a new plan's (a download
          // where the browser has no save picker).
          await page.evaluate(() => { /** @type {any} */ (window).showSaveFilePicker = undefined; });
          const file = await download(page, () => page.click('#save'));
          assert.equal(file.name, work.history.fileName || 'ConfigData.xml');
          await page.waitForFunction(() => document.body.dataset.modified === '0');
        }

        if (a.answer === 'restore-no') {
          // Discarded: the next reload starts as the first did.
          await page.reload();
          await waitReady(page);
          // The page says whether this visit offered a copy once it has looked for one.
          await page.waitForFunction(() => document.body.dataset.offer !== undefined);
          assert.equal(await page.evaluate(() => document.body.dataset.offer), 'none', 'no second offer of discarded work');
          assert.equal(await isOpen(page, 'restore'), false, 'no second offer of discarded work');
          assert.deepEqual((await shown(page)).rows, fresh.rows);
        }
        assert.deepEqual(errors, []);
      } finally {
        await context.close();
      }
    });
  }
});

describe('Save of a plan that has no file yet asks for one, as Save As does', () => {
  /**
   * A save picker in the page that answers as told and records what it was asked and given.
   * @param {Page} page @param {'cancel' | 'file'} answer
   */
  async function fakePicker(page, answer) {
    await page.evaluate((a) => {
      const w = /** @type {any} */ (window);
      w.pickerAsked = [];
      w.written = [];
      w.showSaveFilePicker = async (/** @type {any} */ options) => {
        w.pickerAsked.push(options.suggestedName);
        if (a === 'cancel') throw new DOMException('The user aborted a request.', 'AbortError');
        return {
          kind: 'file', name: 'harbour.xml',
          createWritable: async () => ({
            write: async (/** @type {Uint8Array} */ bytes) => { w.written.push(new TextDecoder().decode(bytes)); },
            close: async () => {}, abort: async () => {},
          }),
        };
      };
    }, answer);
  }

  /** @param {Page} page */
  const picked = (page) => page.evaluate(() => ({ asked: /** @type {any} */ (window).pickerAsked,
                                                   written: /** @type {any} */ (window).written.length }));

  const cases = [
    { press: 'the button', save: (/** @type {Page} */ page) => page.click('#save'), answer: /** @type {const} */ ('file') },
    { press: 'Ctrl+S', save: (/** @type {Page} */ page) => page.locator('#config-list').press('Control+s'), answer: /** @type {const} */ ('file') },
    { press: 'Ctrl+S', save: (/** @type {Page} */ page) => page.locator('#config-list').press('Control+s'), answer: /** @type {const} */ ('cancel') },
  ];
  for (const c of cases) {
    test(`${c.press}, the picker ${c.answer === 'file' ? 'gives a file' : 'is cancelled'}`, async () => {
      const { page, context, errors } = await openPlanner(browser);
      /** @type {string[]} */
      const downloads = [];
      page.on('download', (d) => downloads.push(d.suggestedFilename()));
      try {
        await page.click('#add');
        await dialogState(page, 'editor');
        await page.fill('#editor [name=name]', 'Gate');
        await redrawn(page, () => page.click('#editor-ok'));
        await dialogState(page, 'editor', false);
        const copyBefore = await page.evaluate(() => Object.keys(localStorage).filter((k) => k.startsWith('ostrel-planner.unsaved')));
        assert.equal(copyBefore.length, 1);
        await fakePicker(page, c.answer);
        await c.save(page);
        await page.waitForFunction(() => /** @type {any} */ (window).pickerAsked.length > 0);
        if (c.answer === 'file') {
          await page.waitForFunction(() => document.body.dataset.modified === '0');
          const text = await page.evaluate(() => /** @type {any} */ (window).written[0]);
          assert.ok(text.includes('<ostrelStorageSpaceCalculatorConfig') && text.includes('Gate'), text.slice(0, 200));
          assert.equal((await call(page, 'view')).fileName, 'harbour.xml');
          assert.match(await page.title(), /^harbour\.xml - /);
          assert.deepEqual(await page.evaluate(() => Object.keys(localStorage).filter((k) => k.startsWith('ostrel-planner.unsaved'))), []);
          // The plan has its file now: the next Save writes there without asking.
          await page.click('#add');
          await dialogState(page, 'editor');
          await redrawn(page, () => page.click('#editor-ok'));
          await dialogState(page, 'editor', false);
          await c.save(page);
          await page.waitForFunction(() => /** @type {any} */ (window).written.length === 2);
          await page.waitForFunction(() => document.body.dataset.modified === '0');
          assert.deepEqual((await picked(page)).asked, ['ConfigData.xml']);
        } else {
          // The refusal is handled in the task that asked the picker, and a call to the worker
          // is answered after any the page made before it: nothing of the Save is still to come.
          await call(page, 'view');
          assert.deepEqual(await picked(page), { asked: ['ConfigData.xml'], written: 0 });
          assert.equal(await page.evaluate(() => document.body.dataset.modified), '1');
          assert.deepEqual(await page.evaluate(() => Object.keys(localStorage).filter((k) => k.startsWith('ostrel-planner.unsaved'))),
                           copyBefore, 'the copy stays');
        }
        assert.deepEqual(downloads, []);
        assert.deepEqual(errors, []);
      } finally {
        await context.close();
      }
    });
  }
});

describe('the report\'s paper: Letter where the locale measures in US units, then the one last chosen', () => {
  const cases = [
    { locale: 'en-US', paper: 'Letter', other: 'A4' },
    { locale: 'es-US', paper: 'Letter', other: 'A4' },
    { locale: 'en', paper: 'Letter', other: 'A4' },
    { locale: 'en-LR', paper: 'Letter', other: 'A4' },
    { locale: 'my-MM', paper: 'Letter', other: 'A4' },
    { locale: 'en-GB', paper: 'A4', other: 'Letter' },
    { locale: 'en-CA', paper: 'A4', other: 'Letter' },
    { locale: 'de-DE', paper: 'A4', other: 'Letter' },
  ];
  for (const c of cases) {
    test(`${c.locale}: ${c.paper} first, ${c.other} once chosen`, async () => {
      const context = await browser.newContext({ acceptDownloads: true, locale: c.locale });
      try {
        const first = await openPlanner(browser, { context });
        assert.equal((await texts(first.page, ['paper'])).paper, c.paper);
        assert.equal((await call(first.page, 'view')).paper, c.paper, 'the module prints on it');
        await first.page.selectOption('#paper', c.other);
        await callUntil(first.page, 'view', [], (view) => view.paper === c.other);
        await first.page.close();
        // The next visit starts on the paper chosen.
        const next = await openPlanner(browser, { context });
        assert.equal((await texts(next.page, ['paper'])).paper, c.other);
        assert.equal((await call(next.page, 'view')).paper, c.other);
        assert.deepEqual([...first.errors, ...next.errors], []);
      } finally {
        await context.close();
      }
    });
  }
});

test('Save after Undo of an Open writes the plan before it to its own file, not to the one opened', async () => {
  const { page, context, errors } = await openPlanner(browser);
  const site = await readFile(path.join(paths.plans, 'site.xml'), 'utf8');
  try {
    // Pickers that give one file each and record what is written to which.
    await page.evaluate((opened) => {
      const w = /** @type {any} */ (window);
      w.writes = { 'first.xml': 0, 'second.xml': 0 };
      /** @param {string} name */
      const handle = (name) => ({
        kind: 'file', name,
        getFile: async () => new File([opened], name, { type: 'text/xml' }),
        createWritable: async () => ({ write: async () => { w.writes[name] += 1; }, close: async () => {}, abort: async () => {} }),
      });
      w.showSaveFilePicker = async () => handle('first.xml');
      w.showOpenFilePicker = async () => [handle('second.xml')];
    }, site);
    await page.click('#add');
    await dialogState(page, 'editor');
    await page.fill('#editor [name=name]', 'Gate');
    await redrawn(page, () => page.click('#editor-ok'));
    await dialogState(page, 'editor', false);
    await page.click('#save');
    await page.waitForFunction(() => document.body.dataset.modified === '0');
    await redrawn(page, () => page.click('#open'));
    assert.equal((await call(page, 'view')).fileName, 'second.xml');
    await redrawn(page, () => page.click('#undo'));
    assert.equal((await call(page, 'view')).fileName, 'first.xml');
    await page.click('#save');
    await page.waitForFunction(() => /** @type {any} */ (window).writes['first.xml'] === 2);
    assert.deepEqual(await page.evaluate(() => /** @type {any} */ (window).writes), { 'first.xml': 2, 'second.xml': 0 });
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});

test('Load Configuration opens a file by its button and by Ctrl+O where the browser has no open picker', async () => {
  const { page, context, errors } = await openPlanner(browser);
  const site = await readFile(path.join(paths.plans, 'site.xml'));
  try {
    await page.evaluate(() => { /** @type {any} */ (window).showOpenFilePicker = undefined; });
    for (const open of [() => page.click('#open'), () => page.locator('#config-list').press('Control+o')]) {
      const [chooser] = await Promise.all([page.waitForEvent('filechooser', { timeout: 10_000 }), open()]);
      await redrawn(page, () => chooser.setFiles({ name: 'site.xml', mimeType: 'text/xml', buffer: site }));
      assert.equal((await listRows(page)).length, 3);
      assert.equal((await call(page, 'view')).fileName, 'site.xml');
    }
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});

test('Save of a plan whose name two opened files share asks for the file rather than guess', async () => {
  const { page, context, errors } = await openPlanner(browser);
  const site = await readFile(path.join(paths.plans, 'site.xml'), 'utf8');
  try {
    await page.evaluate((opened) => {
      const w = /** @type {any} */ (window);
      w.writes = [0, 0];
      w.saveAsked = 0;
      let next = 0;
      /** @param {number} k */
      const handle = (k) => {
        const h = {
          kind: 'file', name: 'plan.xml',
          getFile: async () => new File([opened.replace('Entrance', 'Entrance ' + k)], 'plan.xml', { type: 'text/xml' }),
          createWritable: async () => ({ write: async () => { w.writes[k] += 1; }, close: async () => {}, abort: async () => {} }),
          isSameEntry: async (/** @type {any} */ other) => other === h,
        };
        return h;
      };
      w.showOpenFilePicker = async () => [handle(next++)];
      w.showSaveFilePicker = async () => { w.saveAsked += 1; throw new DOMException('The user aborted a request.', 'AbortError'); };
    }, site);
    for (const k of [0, 1]) {
      await redrawn(page, () => page.click('#open'));
      assert.equal((await listRows(page))[0][1], 'Entrance ' + k);
    }
    await redrawn(page, () => page.click('#undo'));
    assert.equal((await listRows(page))[0][1], 'Entrance 0');
    await page.click('#save');
    await page.waitForFunction(() => /** @type {any} */ (window).saveAsked === 1);
    assert.deepEqual(await page.evaluate(() => /** @type {any} */ (window).writes), [0, 0]);
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});
