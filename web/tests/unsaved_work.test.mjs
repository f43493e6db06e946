// @ts-check
// The copy of unsaved work kept in the browser: one per tab, never written or removed by
// another tab, offered on a later visit once its tab is gone (closed, crashed) or to the tab
// itself after a reload; Escape leaves it for later, Discard removes that copy alone.
import assert from 'node:assert/strict';
import { pathToFileURL } from 'node:url';
import { after, before, test } from 'node:test';

import {
  dialogState, isOpen, launchBrowser, listRows, openPlanner, openSitePlan, paths, redrawOrQuestion, redrawn, version, waitReady,
} from './harness.mjs';

/** @typedef {import('./harness.mjs').Page} Page */
/** @typedef {import('./harness.mjs').BrowserContext} BrowserContext */

/** @type {import('./harness.mjs').Browser} */
let browser;
before(async () => { browser = await launchBrowser(); });
after(async () => { await browser?.close(); });

/** @param {Page} page @returns {Promise<Record<string, string>>} every copy in the browser, by key */
async function copies(page) {
  return page.evaluate(() => Object.fromEntries(Object.keys(localStorage)
      .filter((key) => key.startsWith('ostrel-planner.unsaved')).map((key) => [key, String(localStorage.getItem(key))])));
}

/** @param {Page} page @returns {Promise<string>} the key of the tab's own copy */
async function ownKey(page) {
  const id = await page.evaluate(() => sessionStorage.getItem('ostrel-planner.tab'));
  assert.ok(id, 'the tab has an id');
  return `ostrel-planner.unsaved.${id}`;
}

/** @param {Page} page @param {number} row deletes the row, answering Yes */
async function deleteRow(page, row) {
  await page.locator('#config-list tbody tr').nth(row).locator('td').nth(1).click();
  const before = await version(page);
  await page.click('#delete');
  if (await redrawOrQuestion(page, before) === 'asked') await redrawn(page, () => page.click('#message-yes'));
}

/** @param {Page} page one configuration added with the editor's proposal */
async function addRow(page) {
  await page.click('#add');
  await dialogState(page, 'editor');
  await redrawn(page, () => page.click('#editor-ok'));
  await dialogState(page, 'editor', false);
}

/**
 * Another visit in the same browser: a new tab of the context, and whether it offers a copy
 * (the text of the offer, or null).
 * @param {BrowserContext} context
 */
async function visit(context) {
  const { page, errors } = await openPlanner(browser, { context });
  const offer = await (await page.waitForFunction(() => document.body.dataset.offer, null, { polling: 50 })).jsonValue();
  if (offer === 'shown') await dialogState(page, 'restore');
  const offered = offer === 'shown' ? await page.evaluate(() => document.getElementById('restore-text')?.textContent || '') : null;
  return { page, errors, offered };
}

/** @param {Page} page its renderer crashes: no prompt, no pagehide, nothing of the page runs */
async function crash(page) {
  const session = await page.context().newCDPSession(page);
  const crashed = new Promise((resolve) => page.once('crash', resolve));
  session.send('Page.crash').catch(() => {});
  await crashed;
  await page.close({ runBeforeUnload: false });
}

// Where the page has no Web Locks, a live tab is told by the time stamp it renews.
const liveness = [
  { by: 'Web Locks', setUp: async () => {}, orphanedAfterMs: 0 },
  { by: 'time stamps', setUp: async (/** @type {BrowserContext} */ context) => context.addInitScript(() => {
    Object.defineProperty(Navigator.prototype, 'locks', { get: () => undefined, configurable: true });
  }), orphanedAfterMs: 9_000 },
];
for (const l of liveness) {
test(`a second tab never touches the first tab's copy, which is offered once the first tab crashed (${l.by})`, async () => {
  const context = await browser.newContext({ acceptDownloads: true });
  await l.setUp(context);
  const { page: a, errors } = await openPlanner(browser, { context });
  try {
    await openSitePlan(a);
    await deleteRow(a, 0);
    const keyA = await ownKey(a);
    const copyA = (await copies(a))[keyA];
    assert.ok(copyA, 'tab A keeps a copy under its own key');

    // B opens while A lives: A's copy is not offered; B's own work and its Save leave it alone.
    const b = await visit(context);
    assert.equal(b.offered, null, 'the copy of a live tab is not offered');
    await addRow(b.page);
    const keyB = await ownKey(b.page);
    assert.notEqual(keyB, keyA);
    assert.equal((await copies(b.page))[keyA], copyA);
    assert.ok((await copies(b.page))[keyB], 'tab B keeps its own copy');
    await b.page.evaluate(() => { /** @type {any} */ (window).showSaveFilePicker = undefined; });
    await b.page.click('#save');
    await b.page.waitForFunction(() => document.body.dataset.modified === '0');
    assert.deepEqual(await copies(b.page), { [keyA]: copyA }, 'B\'s Save removes B\'s copy alone');
    await b.page.close();

    assert.equal(await a.evaluate(() => !!navigator.locks), l.by === 'Web Locks');
    await crash(a);
    if (l.orphanedAfterMs) await new Promise((resolve) => setTimeout(resolve, l.orphanedAfterMs));
    const c = await visit(context);
    assert.ok(c.offered && c.offered.includes('site.xml'), `A's copy is offered after its crash: ${c.offered}`);
    await c.page.keyboard.press('Escape');
    await dialogState(c.page, 'restore', false);
    assert.equal((await copies(c.page))[keyA], copyA, 'Escape leaves the copy for a later visit');
    await crash(c.page);

    const d = await visit(context);
    assert.ok(d.offered && d.offered.includes('site.xml'), 'offered again on the next visit');
    await d.page.click('#restore-yes');
    await d.page.waitForFunction(() => document.body.dataset.modified === '1' &&
                                      document.querySelectorAll('#config-list tbody tr').length === 2);
    assert.deepEqual((await listRows(d.page)).map((cells) => cells[1]), ['Car Park', 'Lobby & Café']);
    const left = await copies(d.page);
    assert.deepEqual(Object.keys(left), [await ownKey(d.page)], 'the restored copy is the new tab\'s alone');
    assert.ok(left[await ownKey(d.page)]);
    assert.deepEqual([...errors, ...b.errors, ...c.errors, ...d.errors], []);
  } finally {
    await context.close();
  }
});
}

test('a reload offers the tab its own copy; Escape keeps it for a later visit and the tab\'s new work goes beside it', async () => {
  const { page, context, errors } = await openPlanner(browser);
  try {
    await openSitePlan(page);
    await deleteRow(page, 0);
    const key = await ownKey(page);
    const copy = (await copies(page))[key];

    await page.reload();
    await dialogState(page, 'restore', true, 60_000);
    assert.equal(await ownKey(page), key, 'the reloaded tab is the same tab');
    await page.keyboard.press('Escape');
    await dialogState(page, 'restore', false);
    await waitReady(page);
    assert.equal((await copies(page))[key], copy);

    await addRow(page);
    const newKey = await ownKey(page);
    assert.notEqual(newKey, key);
    const now = await copies(page);
    assert.equal(now[key], copy, 'the new work does not write over the copy left for later');
    assert.ok(now[newKey]);

    // The tab lives: its new copy is its own; the one it left is offered to another visit.
    const other = await visit(context);
    assert.ok(other.offered && other.offered.includes('site.xml'), `${other.offered}`);
    await other.page.click('#restore-no');
    await dialogState(other.page, 'restore', false);
    assert.deepEqual(Object.keys(await copies(other.page)), [newKey], 'Discard removes that copy alone');
    assert.deepEqual([...errors, ...other.errors], []);
  } finally {
    await context.close();
  }
});

test('deleting every row keeps a copy of the unsaved work', async () => {
  const { page, context, errors } = await openPlanner(browser);
  try {
    await openSitePlan(page);
    await deleteRow(page, 0);
    const key = await ownKey(page);
    await page.locator('#config-list tbody tr').nth(0).locator('td').nth(1).click();
    await page.locator('#config-list').press('Control+a');
    const before = await version(page);
    await page.locator('#config-list').press('Delete');
    if (await redrawOrQuestion(page, before) === 'asked') await redrawn(page, () => page.click('#message-yes'));
    await page.waitForFunction(() => document.querySelectorAll('#config-list tbody tr').length === 0);
    assert.equal(await page.evaluate(() => document.body.dataset.modified), '1');
    assert.ok((await copies(page))[key], 'a copy is still kept');
    await page.reload();
    await dialogState(page, 'restore', true, 60_000);
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});

test('a copy under the key of one copy for all tabs is offered, the newest of several first', async () => {
  const { page, context, errors } = await openPlanner(browser);
  try {
    await openSitePlan(page);
    await deleteRow(page, 0);
    const copy = JSON.parse((await copies(page))[await ownKey(page)]);
    await crash(page);
    // An older copy in the old key, a newer one of a tab that is gone.
    const first = await context.newPage();
    await first.goto(pathToFileURL(paths.page).href);
    await waitReady(first);
    await first.evaluate((c) => {
      localStorage.clear();
      localStorage.setItem('ostrel-planner.unsaved', JSON.stringify({ ...c, fileName: 'older.xml', keptAt: '2020-01-01T00:00:00.000Z' }));
      localStorage.setItem('ostrel-planner.unsaved.gone', JSON.stringify({ ...c, fileName: 'newer.xml', keptAt: '2021-01-01T00:00:00.000Z' }));
    }, copy);
    await crash(first);

    const expected = ['newer.xml', 'older.xml'];
    for (const name of expected) {
      const v = await visit(context);
      assert.ok(v.offered && v.offered.includes(name), `${name} offered: ${v.offered}`);
      await v.page.click('#restore-no');
      await dialogState(v.page, 'restore', false);
      assert.deepEqual(v.errors, []);
      await crash(v.page);
    }
    const last = await visit(context);
    assert.equal(last.offered, null);
    assert.equal(await isOpen(last.page, 'restore'), false);
    assert.deepEqual(await copies(last.page), {});
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});
