// @ts-check
// A plan of 1,000 configurations, of which the list draws only the rows in view: a second Load
// ends with the second plan's rows only, End selects the last row and scrolls to it, every row
// is reached by scrolling, Shift+click selects a range across rows not drawn when it started,
// the chart is the module's, Ctrl+A selects every row, and Undo of
// deleting every row brings every row back.
import assert from 'node:assert/strict';
import { mkdtemp, readFile, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';

import {
  call, dialogState, expectedRows, launchBrowser, listRows, nativeSummary, openFile, openPlanner,
  paths, repeatedPlan, selectedRows, version,
} from './harness.mjs';

/** @typedef {import('./harness.mjs').Page} Page */

/** @type {import('./harness.mjs').Browser} */
let browser;
let scratch = '';
before(async () => {
  browser = await launchBrowser();
  scratch = await mkdtemp(path.join(tmpdir(), 'ostrel-large-'));
});
after(async () => {
  await browser?.close();
  if (scratch) await rm(scratch, { recursive: true, force: true });
});

/**
 * A generated plan of 1,000 configurations, and the rows the native program gives for it.
 * @param {string} fixture
 */
async function largePlan(fixture) {
  const bytes = Buffer.from(repeatedPlan(await readFile(path.join(paths.plans, fixture), 'utf8'), 1000));
  const file = path.join(scratch, fixture);
  await writeFile(file, bytes);
  return { name: fixture, bytes, rows: expectedRows((await nativeSummary(file)).json) };
}

/**
 * Waits until the page has redrawn after `before` and the list has drawn all of its rows
 * (the table is aria-busy while rows are still to come).
 * @param {Page} page
 * @param {number} before
 */
async function drawnAfter(page, before) {
  await page.waitForFunction((v) => Number(document.body.dataset.version || 0) > v &&
      !document.querySelector('#config-list[aria-busy]'), before, { timeout: 120_000, polling: 50 });
}

/** @param {Page} page the first cell of the name column, the row count and whether rows are to come */
function listState(page) {
  return page.evaluate(() => {
    const rows = document.querySelectorAll('#config-list tbody tr');
    return { rows: rows.length, first: rows[0]?.cells[1]?.textContent ?? '',
             busy: document.getElementById('config-list')?.getAttribute('aria-busy') === 'true' };
  });
}

test('1,000 configurations: a Load after another, End, every row by scrolling, Shift+click, the chart, Undo of deleting all', async () => {
  const [first, second] = await Promise.all([largePlan('site.xml'), largePlan('default.xml')]);
  assert.notEqual(first.rows[0][1], second.rows[0][1]);
  const { page, context, errors } = await openPlanner(browser);
  try {
    // The first plan's rows show at once, only those in view drawn; then the second Load.
    await openFile(page, first.name, first.bytes);
    await page.waitForFunction((name) => {
      const rows = document.querySelectorAll('#config-list tbody tr');
      return rows.length > 0 && rows[0].cells[1]?.textContent === name;
    }, first.rows[0][1], { timeout: 120_000, polling: 'raf' });
    const shown = await listState(page);
    assert.ok(!shown.busy && shown.rows > 0 && shown.rows < 200, `the rows in view only (${JSON.stringify(shown)})`);
    assert.equal(await page.getAttribute('#config-list', 'aria-rowcount'), '1001');
    let before = await version(page);
    await openFile(page, second.name, second.bytes);
    await page.waitForFunction((name) => document.querySelector('#config-list tbody tr td:nth-child(2)')
        ?.textContent === name, second.rows[0][1], { timeout: 120_000, polling: 50 });
    // End: the last row is selected and shown.
    await page.focus('#config-list');
    await page.keyboard.press('End');
    await drawnAfter(page, before);
    assert.deepEqual(await listRows(page), second.rows, 'the second plan\'s rows, none of the first');
    assert.deepEqual(await selectedRows(page), [999]);
    const last = await page.evaluate(() => {
      const table = /** @type {HTMLElement} */ (document.getElementById('config-list'));
      const wrap = /** @type {HTMLElement} */ (table.parentElement).getBoundingClientRect();
      const row = /** @type {HTMLElement} */ (document.getElementById('config-row-999')).getBoundingClientRect();
      return { active: table.getAttribute('aria-activedescendant'), current: document.getElementById('config-row-999')?.classList.contains('current'),
               inView: row.top >= wrap.top - 1 && row.bottom <= wrap.bottom + 1 };
    });
    assert.deepEqual(last, { active: 'config-row-999', current: true, inView: true });

    // Home, then Shift+click on a row scrolled to: the range between, though its rows were not
    // drawn when it began.
    await page.keyboard.press('Home');
    await page.evaluate(() => {
      const wrap = /** @type {HTMLElement} */ (document.getElementById('config-list')?.parentElement);
      wrap.scrollTop = wrap.scrollHeight / 2;
    });
    await page.waitForFunction(() => Number(document.querySelector('#config-list tbody tr')?.getAttribute('data-row')) > 100);
    const far = Number(await page.locator('#config-list tbody tr').nth(15).getAttribute('data-row'));
    await page.locator(`#config-row-${far} td`).nth(1).click({ modifiers: ['Shift'] });
    assert.deepEqual(await selectedRows(page), Array.from({ length: far + 1 }, (_, i) => i));

    // The chart shows the module's bars for the plan.
    const view = await call(page, 'view');
    const bars = await page.$$eval('#chart-bars .chart-row', (rows) => rows.map((row) => row.getAttribute('title')));
    assert.deepEqual(bars, view.chart.bars.map((/** @type {any} */ bar) => `${bar.label}: ${bar.totalText}`));
    assert.ok(bars.length > 0);

    // Delete every row, then Undo: every row is back.
    await page.keyboard.press('Control+a');
    await page.waitForFunction(() => !document.querySelector('#config-list[aria-busy]'), null, { polling: 50 });
    assert.equal((await selectedRows(page)).length, 1000);
    await page.keyboard.press('Delete');
    await dialogState(page, 'message');
    before = await version(page);
    await page.click('#message-yes');
    await drawnAfter(page, before);
    assert.equal((await listState(page)).rows, 0);
    before = await version(page);
    await page.focus('#config-list');
    await page.keyboard.press('Control+z');
    await drawnAfter(page, before);
    assert.deepEqual(await listRows(page), second.rows);
    assert.deepEqual(errors, [], 'no script error in the page');
  } finally {
    await context.close();
  }
});
