// @ts-check
// The page's "Measure from Recording", opened from the editor as the desktop offers it: two clips
// measured with hours typed and shared, the video stream chosen, a raw stream's frame rate, a
// refused file with the desktop's reason, Cancel, drag and drop, Apply and OK as one step of
// undo, the plan saved with the desktop's bytes for the same clips and hours, cameras named as
// not measured in a browser, and no request sent anywhere.
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { existsSync, readdirSync, statSync } from 'node:fs';
import { mkdtemp, readFile, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import { promisify } from 'node:util';

import { call, dialogState, download, launchBrowser, openPlanner, openSitePlan, paths, redrawn, until } from './harness.mjs';

/** @typedef {import('./harness.mjs').Page} Page */

const clipFolder = process.env.OSTREL_MEDIA_CLIPS || path.join(path.dirname(paths.cli), '../tests/media/clips');
const measuredPlan = process.env.OSTREL_MEASURED_PLAN ||
    path.join(path.dirname(paths.cli), '../tests/web/measured_plan');

/** @param {string} name a clip the native media tests made */
function clip(name) {
  const folders = existsSync(clipFolder) ? readdirSync(clipFolder).map((entry) => path.join(clipFolder, entry)) : [];
  for (const folder of folders) {
    if (!statSync(folder).isDirectory()) continue;
    const file = path.join(folder, name);
    if (existsSync(file)) return file;
  }
  throw new Error(`no clip ${name} in ${clipFolder}: run the native media tests first`);
}

/** @type {import('./harness.mjs').Browser} */
let browser;
/** @type {Page} */
let page;
/** @type {string[]} */
let pageErrors = [];
/** @type {string[]} every request the page and its workers made */
const requests = [];
let scratch = '';

before(async () => {
  browser = await launchBrowser();
  scratch = await mkdtemp(path.join(tmpdir(), 'ostrel-measure-dialog-'));
  const context = await browser.newContext({ acceptDownloads: true, viewport: { width: 1366, height: 768 } });
  context.on('request', (request) => requests.push(request.url()));
  const opened = await openPlanner(browser, { context });
  page = opened.page;
  pageErrors = opened.errors;
  // The chooser the dialog offers on opening is answered by the tests, file by file.
  page.on('filechooser', () => {});
  await openSitePlan(page);
});
after(async () => {
  await browser?.close();
  if (scratch) await rm(scratch, { recursive: true, force: true });
});

/** Opens the editor on "Car Park" (the list's second row) and the dialog from it. */
async function openDialog() {
  // What a failed test before left open.
  if (await page.evaluate(() => /** @type {HTMLDialogElement} */ (document.getElementById('message')).open)) {
    await page.keyboard.press('Escape');
  }
  if (await page.evaluate(() => /** @type {HTMLDialogElement} */ (document.getElementById('measure')).open)) {
    await closeDialog();
  }
  if (await page.evaluate(() => /** @type {HTMLDialogElement} */ (document.getElementById('editor')).open)) {
    await cancelEditor();
  }
  await page.locator('#config-list tbody tr').nth(1).locator('td').nth(1).click();
  await page.click('#edit');
  await dialogState(page, 'editor');
  await page.click('#editor-measure');
  await dialogState(page, 'measure');
}

/** @param {string[]} files chosen with the dialog's chooser */
async function choose(files) {
  await page.setInputFiles('#measure-files', files);
  await measuredAll();
}

/** Waits until nothing is measuring and every row shows its figures or why it has none. */
async function measuredAll() {
  await until(page, () => {
    const progress = /** @type {HTMLProgressElement} */ (document.getElementById('measure-progress'));
    const rows = document.querySelectorAll('#measure-rows tr');
    const waiting = [...rows].some((row) => /Waiting/.test(row.textContent || ''));
    return progress.hidden && rows.length > 0 && !waiting;
  });
}

/** The dialog as it shows itself: each row's cells (the hours as typed), and the texts below. */
async function shown() {
  return page.evaluate(() => {
    const text = (/** @type {string} */ id) => (document.getElementById(id)?.textContent || '');
    const rows = [...document.querySelectorAll('#measure-rows tr')].map((row) =>
        [...row.querySelectorAll('td')].map((cell) => {
          const input = cell.querySelector('input');
          return input ? input.value : cell.textContent || '';
        }));
    const apply = /** @type {HTMLButtonElement} */ (document.getElementById('measure-apply'));
    const stream = /** @type {HTMLSelectElement} */ (document.getElementById('measure-stream'));
    return {
      rows,
      average: text('measure-average'),
      settings: text('measure-settings'),
      notes: text('measure-notes'),
      canApply: !apply.disabled,
      applyIsDefault: apply.classList.contains('default'),
      audioOffered: !(/** @type {HTMLElement} */ (document.getElementById('measure-audio-row')).hidden),
      streams: stream.hidden ? null : [...stream.options].map((option) => option.textContent),
    };
  });
}

/**
 * Types hours into a row's input as a user does, and waits for the model's answer.
 * @param {number} row
 * @param {string} hours
 */
async function typeHours(row, hours) {
  const input = page.locator(`#measure-hours-${row}`);
  await input.fill('');
  await input.pressSequentially(hours);
  await page.locator('#measure-title').click();
}

/** Closes the dialog without applying, answering Yes where it asks. */
async function closeDialog() {
  await page.click('#measure-close');
  const asked = await (await page.waitForFunction(() => {
    const message = /** @type {HTMLDialogElement} */ (document.getElementById('message'));
    if (message.open) return 'asked';
    return !(/** @type {HTMLDialogElement} */ (document.getElementById('measure')).open) && 'closed';
  }, null, { polling: 50 })).jsonValue();
  if (asked === 'asked') await page.click('#message-yes');
  await dialogState(page, 'measure', false);
}

/** Cancels the editor, giving up its changes. */
async function cancelEditor() {
  await page.click('#editor-cancel');
  const asked = await (await page.waitForFunction(() => {
    if (/** @type {HTMLDialogElement} */ (document.getElementById('message')).open) return 'asked';
    return !(/** @type {HTMLDialogElement} */ (document.getElementById('editor')).open) && 'closed';
  }, null, { polling: 50 })).jsonValue();
  if (asked === 'asked') await page.click('#message-yes');
  await dialogState(page, 'editor', false);
}

describe('Measure from Recording in the page', () => {
  test('every caption is the module\'s, and the camera is said not to be measured in a browser', async () => {
    const texts = (await call(page, 'texts')).measuring;
    await openDialog();
    const captions = await page.evaluate(() => ({
      title: document.getElementById('measure-title')?.textContent,
      columns: [...document.querySelectorAll('#measure-columns th')].map((cell) => cell.textContent),
      buttons: ['measure-add', 'measure-remove', 'measure-apply', 'measure-close'].map((id) => document.getElementById(id)?.textContent),
    }));
    assert.deepEqual(captions, { title: texts.caption, columns: texts.columns,
                                 buttons: [texts.add, texts.remove, texts.apply, texts.close] });
    const empty = await shown();
    assert.equal(empty.average, 'Add the recordings of the camera to measure them.');
    assert.equal(empty.canApply, false);
    await closeDialog();
    await page.click('#editor-measure-camera');
    await dialogState(page, 'message');
    assert.equal(await page.textContent('#message-title'), texts.cameraCaption);
    assert.equal(await page.textContent('#message-text'), texts.cameraNotInBrowser);
    await page.click('#message-ok');
    await cancelEditor();
  });

  test('two clips with hours typed and shared, Apply and OK as one step of undo, saved as the desktop saves them', async () => {
    const day = clip('h264.mp4');
    const night = clip('audio.mkv');
    const before = await call(page, 'configAt', 1);
    await openDialog();
    await choose([day, night]);
    let state = await shown();
    assert.deepEqual(state.rows.map((row) => row.slice(0, 2)), [['h264.mp4', '12.00'], ['audio.mkv', '12.00']]);
    await typeHours(0, '18');
    await until(page, () => (/** @type {HTMLInputElement} */ (document.getElementById('measure-hours-1'))).value === '6.00');
    state = await shown();
    assert.match(state.average, /^Time-weighted average of 2 recordings over 24 hours: /);
    assert.ok(state.audioOffered, 'audio.mkv has audio');
    assert.match(state.settings, /\(video \+ audio\), automatic calculation off/);
    assert.ok(state.canApply && state.applyIsDefault);
    // Audio left out, and back in.
    await page.click('#measure-audio');
    await until(page, () => !/video \+ audio/.test(document.getElementById('measure-settings')?.textContent || ''));
    await page.click('#measure-audio');
    await until(page, () => /video \+ audio/.test(document.getElementById('measure-settings')?.textContent || ''));

    // Enter applies (the default while there is a measurement to apply).
    await page.locator('#measure-hours-0').focus();
    await page.keyboard.press('Enter');
    await dialogState(page, 'measure', false);
    const fields = await page.evaluate(() => ['bitRateKbps', 'frameRate', 'resolution', 'encoding'].map(
        (key) => /** @type {HTMLInputElement} */ (document.getElementById('editor-' + key)).value));
    assert.equal(await page.isChecked('#editor-autoBitRate'), false);
    await redrawn(page, () => page.click('#editor-ok'));
    await dialogState(page, 'editor', false);
    const after = await call(page, 'configAt', 1);
    assert.deepEqual([String(after.bitRateKbps), String(after.frameRate), after.resolution, after.encoding], fields);
    assert.ok(after.measurement && after.measurement.recordings.length === 2);

    // The desktop's plan for the same clips and hours, byte for byte.
    const plan = path.join(paths.plans, 'site.xml');
    const { stdout: desktop } = await promisify(execFile)(measuredPlan, [plan, '1', `${day}=18`, night],
                                                          { encoding: 'buffer', maxBuffer: 1 << 24 });
    const saved = await download(page, () => page.click('#save'));
    assert.ok(saved.bytes.equals(desktop), saved.bytes.toString('utf8'));

    // One Undo gives back every field and drops the record.
    await redrawn(page, () => page.click('#undo'));
    assert.deepEqual(await call(page, 'configAt', 1), before);
  });

  test('the video stream of a file with several, and a raw stream\'s frame rate, measure again', async () => {
    await openDialog();
    await choose([clip('two_streams.mkv'), clip('mjpeg.mjpeg')]);
    let state = await shown();
    assert.match(state.rows[1][2], /^Cannot be measured: .* in Frame rate of raw streams$/);
    assert.equal(state.canApply, false);
    // The first row is selected: its streams are offered.
    assert.equal(state.streams?.length, 2);
    assert.equal(state.rows[0][3], '320 x 240');
    await page.selectOption('#measure-stream', { index: 1 });
    await measuredAll();
    state = await shown();
    assert.equal(state.rows[0][3], '160 x 120', 'the second stream measured');
    await page.fill('#measure-raw-rate', '');
    await page.locator('#measure-raw-rate').pressSequentially('12.5');
    await page.locator('#measure-title').click();
    await until(page, () => /12\.50 fps \(given\)/.test(document.getElementById('measure-rows')?.textContent || ''));
    await measuredAll();
    state = await shown();
    assert.match(state.rows[1].join(' '), /MJPEG/);
    assert.match(state.average, /^Time-weighted average of 2 recordings/);
    await closeDialog();
    await cancelEditor();
  });

  test('a refused file shows the desktop\'s reason, and is removed to average the others', async () => {
    const notes = path.join(scratch, 'notes.mp4');
    await writeFile(notes, 'Minutes of the site meeting.\n'.repeat(50));
    const { stdout } = await promisify(execFile)(paths.cli, ['measure', '--format', 'json', notes]).catch((e) => e);
    const reason = JSON.parse(stdout).failures[0].reason;
    await openDialog();
    await choose([clip('h264.ts'), notes]);
    let state = await shown();
    assert.equal(state.rows[1][2], `Cannot be measured: ${reason}`);
    assert.equal(state.average, 'notes.mp4 could not be measured; remove it to average the others.');
    await page.locator('#measure-rows tr').nth(1).locator('td').first().click();
    await page.click('#measure-remove');
    await until(page, () => document.querySelectorAll('#measure-rows tr').length === 1);
    state = await shown();
    assert.ok(state.canApply);
    // Closing with a measurement not applied asks; No (the default, Enter) keeps the dialog.
    await page.click('#measure-close');
    await dialogState(page, 'message');
    await page.keyboard.press('Enter');
    await dialogState(page, 'message', false);
    assert.ok(await page.evaluate(() => /** @type {HTMLDialogElement} */ (document.getElementById('measure')).open));
    await closeDialog();
    await cancelEditor();
  });

  test('Cancel stops a large recording, which shows why', async () => {
    const large = path.join(scratch, 'large.ts');
    await promisify(execFile)('ffmpeg', ['-v', 'error', '-stream_loop', '400', '-i', clip('h264.ts'),
                                         '-c', 'copy', '-f', 'mpegts', '-y', large]);
    await openDialog();
    await page.setInputFiles('#measure-files', [large, clip('h264.mp4')]);
    await until(page, () => !(/** @type {HTMLElement} */ (document.getElementById('measure-cancel'))).hidden);
    await page.click('#measure-cancel');
    await measuredAll();
    const state = await shown();
    const reason = /^Cannot be measured: .*cancel/i;
    assert.match(state.rows[0][2], reason);
    assert.match(state.rows[1][2], reason);
    assert.equal(state.canApply, false);
    await closeDialog();
    await cancelEditor();
  });

  test('recordings dropped onto the dialog are measured; the page\'s own drop does not take them', async () => {
    await openDialog();
    const bytes = await readFile(clip('h264.flv'));
    const transfer = await page.evaluateHandle((data) => {
      const dropped = new DataTransfer();
      dropped.items.add(new File([new Uint8Array(data)], 'dropped.flv'));
      return dropped;
    }, [...bytes]);
    await page.dispatchEvent('#measure-form', 'dragenter', { dataTransfer: transfer });
    assert.equal(await page.isVisible('#measure-drop'), true);
    assert.equal(await page.isVisible('#drop-zone'), false);
    await page.dispatchEvent('#measure-form', 'drop', { dataTransfer: transfer });
    await measuredAll();
    const state = await shown();
    assert.equal(state.rows[0][0], 'dropped.flv');
    assert.ok(state.canApply);
    assert.equal(await page.isVisible('#measure-drop'), false);
    await closeDialog();
    await cancelEditor();
  });

  test('nothing was requested from anywhere, and the page raised no error', () => {
    const outside = requests.filter((url) => !url.startsWith('file:') && !url.startsWith('blob:') && !url.startsWith('data:'));
    assert.deepEqual(outside, []);
    assert.deepEqual(pageErrors, []);
  });
});
