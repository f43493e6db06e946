// @ts-check
// The page does what the desktop does where the two once differed: a measurement an edit made
// stale, the CSV's bytes, Load as a step of undo, typing back to where it began, and the steps
// of the disk inputs' arrows.
import assert from 'node:assert/strict';
import { readFile } from 'node:fs/promises';
import path from 'node:path';
import { after, before, test } from 'node:test';

import {
  call, callUntil, dialogState, download, launchBrowser, listRows, openFile, openPlan, openPlanner, openSitePlan,
  paths, redrawn, runCli,
} from './harness.mjs';

/** @typedef {import('./harness.mjs').Page} Page */

/** @type {import('./harness.mjs').Browser} */
let browser;
before(async () => { browser = await launchBrowser(); });
after(async () => { await browser?.close(); });

const sitePath = path.join(paths.plans, 'site.xml');

/**
 * Runs a test on a page of its own, with no errors in it.
 * @param {(page: Page) => Promise<void>} body
 */
async function onPage(body) {
  const { page, context, errors } = await openPlanner(browser);
  try {
    await body(page);
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
}

/**
 * Waits until the plan's view satisfies the condition.
 * @param {Page} page @param {(view: any) => boolean} condition @param {string} what
 */
async function viewUntil(page, condition, what) {
  try {
    return await callUntil(page, 'view', [], condition);
  } catch (error) {
    assert.fail(`${what}: ${error}`);
  }
}

/** @param {Page} page @param {string} selector @param {string} value */
async function holds(page, selector, value) {
  await page.waitForFunction(([s, v]) => /** @type {HTMLInputElement | null} */ (document.querySelector(s))?.value === v,
                             [selector, value], { timeout: 10_000, polling: 50 });
}

test('an edited bit-rate drops the measurement it no longer matches: no peak, and the desktop\'s file', async () => {
  const site = (await readFile(sitePath)).toString('latin1');
  // Car Park's bit-rate measured, as the desktop's Measure writes it.
  const carPark = site.indexOf('<ConfigName>Car Park</ConfigName>');
  const end = site.indexOf('</ConfigData>', carPark);
  const measured = site.slice(0, carPark) +
      site.slice(carPark, end)
          .replace('<AutoCalBitRate>1</AutoCalBitRate>', '<AutoCalBitRate>0</AutoCalBitRate>')
          .replace('<VideoBitRate>3000</VideoBitRate>', '<VideoBitRate>4048</VideoBitRate>') +
      ['<Measurement>', '<AverageKbps>4047.625</AverageKbps>', '<PeakKbps>5712.750</PeakKbps>',
       '<Recording>', '<FileName>day.mp4</FileName>', '<Date>2026-12-14</Date>', '<Hours>24</Hours>',
       '<Codec>H.264</Codec>', '<Width>1920</Width>', '<Height>1080</Height>',
       '<FrameRate>25.000</FrameRate>', '<DurationSeconds>600.000</DurationSeconds>',
       '<Frames>15000</Frames>', '<KeyframeInterval>50.000</KeyframeInterval>',
       '<AverageKbps>4047.625</AverageKbps>', '<PeakKbps>5712.750</PeakKbps>', '</Recording>',
       '</Measurement>', ''].join('\r\n') +
      site.slice(end);
  // What the desktop saves after its OK: the bit-rate typed, no measurement.
  const desktop = Buffer.from(site.slice(0, carPark) +
      site.slice(carPark, end).replace('<AutoCalBitRate>1</AutoCalBitRate>', '<AutoCalBitRate>0</AutoCalBitRate>') +
      site.slice(end), 'latin1');
  await onPage(async (page) => {
    await openPlan(page, 'measured.xml', Buffer.from(measured, 'latin1'), { rows: 3, firstName: 'Entrance' });
    assert.match(await page.textContent('#networkLoadText') ?? '', /, at peak .* \(measured\)/);
    await page.dblclick('#config-row-1');
    await dialogState(page, 'editor');
    const bitRate = page.locator('#editor-bitRateKbps');
    await bitRate.click();
    await bitRate.press('Control+a');
    await bitRate.pressSequentially('3000');
    await holds(page, '#editor-bitRateKbps', '3000');
    await redrawn(page, () => page.click('#editor-ok'));
    await dialogState(page, 'editor', false);
    assert.doesNotMatch(await page.textContent('#networkLoadText') ?? '', /at peak/);
    const saved = await download(page, () => page.click('#save'));
    assert.ok(saved.bytes.equals(desktop), saved.bytes.toString('latin1'));
  });
});

test('Export CSV crosses as the bytes the native summary writes, its byte-order mark too', async () => {
  const native = await runCli(['summary', sitePath, '--format', 'csv']);
  assert.equal(native.code, 0, native.stderr);
  await onPage(async (page) => {
    await openSitePlan(page);
    const bytes = await page.evaluate(async () => {
      const result = await /** @type {any} */ (window).ostrelPlanner.call('exportCsv');
      return result && result.bytes instanceof Uint8Array ? Array.from(result.bytes) : null;
    });
    assert.ok(bytes, 'no bytes');
    assert.deepEqual(Buffer.from(bytes).subarray(0, 3), Buffer.from([0xEF, 0xBB, 0xBF]));
    assert.ok(Buffer.from(bytes).equals(native.stdout));
  });
});

test('Load is a step of undo: Undo brings back the replaced plan, untitled and unsaved', async () => {
  await onPage(async (page) => {
    await page.click('#add');
    await dialogState(page, 'editor');
    await redrawn(page, () => page.keyboard.press('Enter'));
    await dialogState(page, 'editor', false);
    const replaced = await listRows(page);
    await openFile(page, 'site.xml', await readFile(sitePath));
    await dialogState(page, 'message');  // save the changes first?
    await page.click('#message-no');
    await page.waitForFunction(() => document.querySelectorAll('#config-list tbody tr').length === 3);
    assert.equal(await page.isDisabled('#undo'), false);
    await redrawn(page, () => page.click('#undo'));
    assert.deepEqual(await listRows(page), replaced);
    let view = await call(page, 'view');
    assert.deepEqual([view.fileName, view.modified, view.canRedo], ['', true, true]);
    await redrawn(page, () => page.click('#redo'));
    view = await call(page, 'view');
    assert.deepEqual([view.rows.length, view.fileName, view.modified], [3, 'site.xml', false]);
  });
});

test('typed back to where it began, the plan is as saved and the typing left no step', async () => {
  await onPage(async (page) => {
    await openSitePlan(page);
    const field = page.locator('#availableStorageSpace');
    await field.click();
    await field.press('End');
    await field.press('5');
    await viewUntil(page, (v) => v.planning.availableStorageSpace === 105, 'typed 105');
    await field.press('Backspace');
    const view = await viewUntil(page, (v) => v.planning.availableStorageSpace === 10, 'back to 10');
    assert.equal(view.modified, false);
    // The one step left is the Load.
    await redrawn(page, () => page.click('#undo'));
    assert.deepEqual(await listRows(page), []);
  });
});

test('the arrows step the disk inputs as the desktop\'s spin boxes: 0.5 TB, the level\'s disks', async () => {
  await onPage(async (page) => {
    await openSitePlan(page);
    await page.click('#diskSizeTB');
    await page.keyboard.press('ArrowUp');
    await holds(page, '#diskSizeTB', '8.5');
    await viewUntil(page, (v) => v.disks.diskSizeTB === 8.5, 'disk size 8.5');
    await redrawn(page, () => page.selectOption('#raidLevel', 'RAID 10'));
    await holds(page, '#disksPerArray', '8');
    await page.click('#disksPerArray');
    await page.keyboard.press('ArrowUp');
    await holds(page, '#disksPerArray', '10');
    await page.keyboard.press('ArrowDown');
    await page.keyboard.press('ArrowDown');
    await holds(page, '#disksPerArray', '6');
    await viewUntil(page, (v) => v.disks.disksPerArray === 6, 'RAID 10 with 6 disks');
  });
});

test('the arrows step every numeric input, the planning inputs and the editor\'s too', async () => {
  await onPage(async (page) => {
    await openSitePlan(page);
    const planning = [
      { selector: '#expectedRecordDurationDays', key: 'expectedRecordDurationDays', from: 2.5 },
      { selector: '#availableStorageSpace', key: 'availableStorageSpace', from: 10 },
    ];
    for (const { selector, key, from } of planning) {
      await page.fill(selector, String(from));
      await page.click(selector);
      for (const [press, value] of /** @type {const} */ ([['ArrowUp', from + 1], ['ArrowDown', from]])) {
        await page.keyboard.press(press);
        await holds(page, selector, String(value));
        await viewUntil(page, (v) => v.planning[key] === value, `${key} ${value}`);
      }
    }
    await page.click('#add');
    await page.waitForFunction(() => /** @type {HTMLDialogElement} */ (document.getElementById('editor')).open);
    const cameras = '#editor [name=cameras]';
    const before = Number(await page.inputValue(cameras));
    await page.click(cameras);
    await page.keyboard.press('ArrowUp');
    await holds(page, cameras, String(before + 1));
  });
});
