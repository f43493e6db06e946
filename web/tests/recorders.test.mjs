// @ts-check
// The page's recorders and retention: the worked site's recorder figures as the native
// `ostrel-storage summary --format json` gives them, the Days Held column and the retention
// held, a typed recorder input one step of undo, the editor's Retention, and a plan without
// retention or recorders shown as before. What the commands decide is tested in the core
// (tests/planner, tests/web); here each reaches the page and is drawn.
import assert from 'node:assert/strict';
import { readFile } from 'node:fs/promises';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';

import {
  call, callUntil, dialogState, launchBrowser, listHeadings, openPlan, openPlanner, openSitePlan,
  paths, redrawn, texts, until,
} from './harness.mjs';
import { nativeSummary } from './harness.mjs';

/** @typedef {import('playwright-core').Page} Page */

/** @type {import('./harness.mjs').Browser} */
let browser;
before(async () => { browser = await launchBrowser(); });
after(async () => { await browser?.close(); });

const sitePath = path.join(paths.plans, 'recorders_site.xml');

/** @param {number} value */
const fixed = (value) => value.toFixed(3);

/** @param {Page} page @returns {Promise<{name: string, lines: Record<string, string>}[]>} */
async function recorderBlocks(page) {
  return page.$$eval('#recorders-table', ([table]) => {
    const t = /** @type {HTMLTableElement} */ (table);
    const headings = Array.from(t.tHead?.rows[0]?.cells || [], (cell) => (cell.textContent || '').trim());
    return Array.from(t.tBodies[0].rows, (row) => {
      const texts = Array.from(row.cells, (cell) => (cell.textContent || '').trim());
      /** @type {Record<string, string>} */
      const lines = {};
      headings.forEach((heading, i) => { if (i > 0) lines[heading + ':'] = texts[i]; });
      return { name: texts[0], lines };
    });
  });
}

/** @param {Page} page @returns {Promise<Record<string, string>>} */
async function siteLines(page) {
  return page.$$eval('#recorders-site dt', (terms) => Object.fromEntries(terms.map(
      (term) => [(term.textContent || '').trim(), ((term.nextElementSibling?.textContent) || '').trim()])));
}

describe('the worked site', () => {
  /** @type {Page} */
  let page;
  /** @type {any} */
  let native;
  /** @type {string[]} */
  let errors = [];
  before(async () => {
    native = (await nativeSummary(sitePath)).json;
    ({ page, errors } = await openPlanner(browser));
    await openPlan(page, 'recorders_site.xml', await readFile(sitePath),
                   { rows: native.configurations.length, firstName: native.configurations[0].name });
  });
  after(async () => { await page?.context().close(); });

  test('its recorders in the page are those of summary --format json', async () => {
    const recorders = native.recorders;
    assert.ok(await page.isChecked('#recorders-on'));
    assert.equal((await texts(page, ['recorders-site-text']))['recorders-site-text'], recorders.text);
    assert.deepEqual(await siteLines(page), {
      'Recorders in Use:': String(recorders.inUse),
      'Spare Recorders:': String(recorders.spare),
      'Disks in All:': String(recorders.disks),
      'Incoming:': `${fixed(recorders.incomingMbps)} Mbit/s, ${fixed(recorders.peakIncomingMbps)} Mbit/s at the busiest second`,
      'Outgoing for Viewing:': `${fixed(recorders.outgoingMbps)} Mbit/s`,
    });
    const blocks = await recorderBlocks(page);
    assert.equal(blocks.length, recorders.items.length);
    recorders.items.forEach((/** @type {any} */ item, /** @type {number} */ i) => {
      const shown = blocks[i];
      assert.equal(shown.name, item.name);
      assert.equal(shown.lines['Cameras:'], String(item.cameras));
      assert.equal(shown.lines['Configurations:'], item.configurations.map(
          (/** @type {any} */ c) => `${c.name} \u00d7 ${c.cameras}`).join(', '));
      assert.equal(shown.lines['Incoming:'],
                   `${fixed(item.incomingMbps)} Mbit/s, ${fixed(item.peakIncomingMbps)} Mbit/s at the busiest second`);
      assert.equal(shown.lines['Write Rate:'], `${fixed(item.writeMBps)} MB/s`);
      assert.equal(shown.lines['Storage Required:'], `${fixed(item.storageRequiredTB)} TB`);
      assert.equal(shown.lines['Usable:'], `${fixed(item.usableTB)} TB`);
      assert.equal(shown.lines['Days Held:'], `${fixed(item.daysHeld)} days`);
    });
    assert.deepEqual(errors, []);
  });

  test('the Days Held column and the retention held are the native ones', async () => {
    const headings = await listHeadings(page);
    assert.equal(headings[headings.length - 1], 'Days Held');
    const shown = await texts(page, ['retentionHeldText', 'retention-held-label']);
    assert.equal(shown.retentionHeldText, native.planning.retentionHeldText);
    assert.equal(shown['retention-held-label'], 'Retention Held:');
    // The disk inputs shown are the recorder model's.
    assert.equal((await texts(page, ['diskSizeTB']))['diskSizeTB'], '18');
    assert.equal((await texts(page, ['raidLevel']))['raidLevel'], 'RAID 6');
  });

  test('a recorder input typed is one step of undo', async () => {
    const field = page.locator('#maxCameras');
    await field.click();
    await field.press('Control+a');
    await field.pressSequentially('32');
    await callUntil(page, 'view', [], (view) => view.recorders.inputs[0].value === 32);
    const view = await call(page, 'view');
    assert.equal(view.undoName, 'Change Recorder Maximum Cameras');
    await redrawn(page, () => page.click('#undo'));
    await callUntil(page, 'view', [], (v) => v.recorders.inputs[0].value === 64);
    const after = await call(page, 'view');
    assert.deepEqual([after.modified, after.undoName], [false, 'Load recorders_site.xml']);
    await until(page, () => /** @type {HTMLInputElement} */ (document.getElementById('maxCameras')).value === '64');
  });
});

test('a plan without retention or recorders shows the page as before; the editor sets a retention', async () => {
  const { page, context, errors } = await openPlanner(browser);
  try {
    await openSitePlan(page);
    assert.equal(await page.isChecked('#recorders-on'), false);
    assert.equal(await page.locator('#recorders-table tbody tr').count(), 0);
    assert.equal(await page.isHidden('#recorders-wrap'), true);
    assert.equal((await listHeadings(page)).length, 12);
    assert.equal(await page.isHidden('#retention-held-row'), true);
    assert.equal(await page.isDisabled('#maxCameras'), true);

    await page.locator('#config-list tbody tr').first().locator('td').nth(1).dblclick();
    await dialogState(page, 'editor');
    assert.equal(await page.inputValue('#editor-retentionDays'), '');
    // Not a retention yet: OK says its range and the editor stays.
    await page.locator('#editor-retentionDays').pressSequentially('0');
    await page.click('#editor-ok');
    await dialogState(page, 'message');
    assert.equal((await texts(page, ['message-text']))['message-text'], 'Retention: 1 to 100000 days');
    await page.click('#message-ok');
    await dialogState(page, 'message', false);
    assert.ok(await page.evaluate(() => /** @type {HTMLDialogElement} */ (document.getElementById('editor')).open));
    await page.fill('#editor-retentionDays', '');
    await page.locator('#editor-retentionDays').pressSequentially('90');
    await redrawn(page, () => page.click('#editor-ok'));
    await dialogState(page, 'editor', false);
    const headings = await listHeadings(page);
    assert.equal(headings[headings.length - 1], 'Days Held');
    assert.equal(await page.isHidden('#retention-held-row'), false);
    assert.equal((await call(page, 'configAt', 0)).retentionDays, 90);

    await redrawn(page, () => page.click('#recorders-on'));
    assert.ok(await page.isChecked('#recorders-on'));
    assert.ok((await page.locator('#recorders-table tbody tr').count()) > 0);
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});
