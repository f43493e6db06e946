// @ts-check
// Editing in the page as a user does it: numbers past their range refused with a tip, the
// list's commands through the buttons and through the keys with undo and redo, an Add done
// with the keyboard alone, Duplicate through the editor, the keys typed into one input as one
// step of undo, Ctrl+Z and Ctrl+Y in the planning and disk inputs given to the plan, a late
// answer of the module that leaves a planning input as typed, and the selected rows copied with
// Ctrl+C.
import assert from 'node:assert/strict';
import { readFile } from 'node:fs/promises';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';

import {
  call, callUntil, cancelEditor, dialogState, launchBrowser, listRows, openPlan, openPlanner, openSitePlan,
  paths, redrawn, redrawOrQuestion, selectedRows, tabTo, texts, until, version,
} from './harness.mjs';

/** @typedef {import('./harness.mjs').Page} Page */

/** @type {import('./harness.mjs').Browser} */
let browser;
before(async () => { browser = await launchBrowser(); });
after(async () => { await browser?.close(); });

/**
 * Waits (a while) for the field to hold the text, for the answers to the keys typed to come back.
 * @param {Page} page @param {string} selector @param {string} text
 */
async function settled(page, selector, text) {
  await page.waitForFunction(([s, t]) => /** @type {HTMLInputElement | null} */ (document.querySelector(s))?.value === t,
                             [selector, text], { timeout: 5_000, polling: 50 }).catch(() => {});
}

/** @param {string[][]} rows */
const names = (rows) => rows.map((cells) => cells[1]);

describe('a number typed past its range', () => {
  // Typed key by key: the last key is refused, the field keeps what it held before it, and the
  // tip says what the module says of the whole text.
  const cases = [
    { field: '#editor [name=cameras]', key: 'cameras', typed: '70000', kept: '7000', inEditor: true },
    { field: '#editor [name=frameRate]', key: 'frameRate', typed: '1001', kept: '100', inEditor: true },
    { field: '#reservePercent', key: 'reservePercent', typed: '60', kept: '6', inEditor: false },
    { field: '#availableStorageSpace', key: 'availableStorageSpace', typed: '7.5', kept: '7', inEditor: false },
  ];
  for (const c of cases) {
    test(`${c.key}: "${c.typed}" keeps "${c.kept}" and shows the tip`, async () => {
      const { page, context, errors } = await openPlanner(browser);
      try {
        await openSitePlan(page);
        const rowsBefore = await listRows(page);
        if (c.inEditor) {
          await page.click('#add');
          await dialogState(page, 'editor');
        }
        const contextJson = JSON.stringify(c.key === 'availableStorageSpace'
          ? { unit: (await texts(page, ['unit'])).unit } : {});
        const expected = await call(page, 'checkTyped', c.key, c.typed, contextJson);
        assert.equal(expected.verdict, 'refused', 'the module refuses the whole text');

        const field = page.locator(c.field);
        await field.click();
        await field.press('Control+a');
        await field.pressSequentially(c.typed);
        // The page asks the module about each text in turn: the answers settle after the keys.
        await page.locator('#tip').waitFor({ state: 'visible', timeout: 10_000 });
        await settled(page, c.field, c.kept);
        assert.equal(await field.inputValue(), c.kept);
        assert.equal((await texts(page, ['tip'])).tip, expected.tip.replace(/\s+/g, ' ').trim());
        // Said to a screen reader by a live region, the focus left in the input.
        const live = page.locator('[aria-live=polite][role=status]', { hasText: expected.tip.trim().slice(0, 20) });
        await live.waitFor({ state: 'attached', timeout: 5_000 });
        assert.equal((await live.textContent() || '').replace(/\s+/g, ' ').trim(), expected.tip.replace(/\s+/g, ' ').trim());
        assert.equal(await field.evaluate((input) => input === document.activeElement), true);
        // Where the input is in the modal editor, the region is too: the rest of the page is inert.
        assert.equal(await live.evaluate((region) => !!region.closest('#editor')), c.inEditor);

        if (c.inEditor) {
          await cancelEditor(page);
        }
        assert.deepEqual(names(await listRows(page)), names(rowsBefore));
        assert.deepEqual(errors, []);
      } finally {
        await context.close();
      }
    });
  }
});

/**
 * One way to give each command.
 * @typedef {{
 *   add: (page: Page) => Promise<void>, edit: (page: Page) => Promise<void>,
 *   ok: (page: Page, lastField: string) => Promise<void>, remove: (page: Page) => Promise<void>,
 *   undo: (page: Page) => Promise<void>, redo: (page: Page) => Promise<void>}} Driver
 */
/** @param {string} key @returns {(page: Page) => Promise<void>} */
const onList = (key) => (page) => page.locator('#config-list').press(key);
/** @type {Record<string, Driver>} */
const drivers = {
  'buttons': {
    add: (page) => page.click('#add'),
    edit: (page) => page.click('#edit'),
    ok: (page) => page.click('#editor-ok'),
    remove: (page) => page.click('#delete'),
    undo: (page) => page.click('#undo'),
    redo: (page) => page.click('#redo'),
  },
  'keys: Insert, Enter, Delete, Ctrl+Z, Ctrl+Y': {
    add: onList('Insert'),
    edit: onList('Enter'),
    ok: (page, field) => page.locator(field).press('Enter'),
    remove: onList('Delete'),
    undo: onList('Control+z'),
    redo: onList('Control+y'),
  },
  'keys: Enter on Add, double click, Delete, Ctrl+Z, Ctrl+Shift+Z': {
    add: (page) => page.locator('#add').press('Enter'),
    edit: (page) => page.locator('#config-list tbody tr[aria-selected="true"] td').nth(1).dblclick(),
    ok: (page, field) => page.locator(field).press('Enter'),
    remove: onList('Delete'),
    undo: onList('Control+z'),
    redo: onList('Control+Shift+Z'),
  },
};

/** @param {Page} page @param {number} row selects the row with the mouse */
async function select(page, row) {
  await page.locator('#config-list tbody tr').nth(row).locator('td').nth(1).click();
  await page.waitForFunction((r) => document.querySelectorAll('#config-list tbody tr')[r]
      ?.getAttribute('aria-selected') === 'true', row);
}

/** @param {Page} page @param {() => Promise<void>} action a change, answering Yes to a question */
async function change(page, action) {
  const before = await version(page);
  await action();
  if (await redrawOrQuestion(page, before) === 'asked') {
    await redrawn(page, () => page.click('#message-yes'));
  }
}

for (const [way, drive] of Object.entries(drivers)) {
  test(`add, edit, delete, undo and redo through ${way}`, async () => {
    const { page, context, errors } = await openPlanner(browser);
    try {
      await openSitePlan(page);
      const start = await listRows(page);

      // Add "Gate".
      await drive.add(page);
      await dialogState(page, 'editor');
      const proposed = await call(page, 'newConfig');
      assert.equal(await page.inputValue('#editor [name=name]'), proposed.name);
      await page.fill('#editor [name=name]', 'Gate');
      await redrawn(page, () => drive.ok(page, '#editor [name=name]'));
      await dialogState(page, 'editor', false);
      const added = await listRows(page);
      assert.deepEqual(added.slice(0, start.length), start);
      assert.deepEqual(names(added), [...names(start), 'Gate']);

      // Edit the second row: 9 cameras.
      await select(page, 1);
      await drive.edit(page);
      await dialogState(page, 'editor');
      assert.equal(await page.inputValue('#editor [name=name]'), start[1][1]);
      await page.fill('#editor [name=cameras]', '9');
      await redrawn(page, () => drive.ok(page, '#editor [name=cameras]'));
      await dialogState(page, 'editor', false);
      const edited = await listRows(page);
      assert.equal(edited[1][3], '9');
      assert.notEqual(edited[1][2], added[1][2], 'the storage per day follows the cameras');
      assert.deepEqual([...edited.slice(0, 1), ...edited.slice(2)], [...added.slice(0, 1), ...added.slice(2)]);

      // Delete the first row.
      await select(page, 0);
      await change(page, () => drive.remove(page));
      const deleted = await listRows(page);
      assert.deepEqual(names(deleted), names(edited).slice(1));
      assert.deepEqual(deleted.map((cells) => cells[0]), deleted.map((_, i) => String(i + 1)));

      // Back and forth through the history.
      for (const [step, want] of /** @type {const} */ ([
        ['undo', edited], ['undo', added], ['redo', edited], ['redo', deleted]])) {
        await redrawn(page, () => drive[step](page));
        assert.deepEqual(await listRows(page), want, `after ${step}`);
      }
      assert.deepEqual(errors, []);
    } finally {
      await context.close();
    }
  });
}

test('a configuration added with the keyboard alone, from the list', async () => {
  const { page, context, errors } = await openPlanner(browser);
  try {
    await openSitePlan(page);
    const start = await listRows(page);
    await page.locator('#config-list').focus();
    // Back from the list to Add Configuration, and Enter.
    await tabTo(page, 'Shift+Tab', '#add');
    await page.keyboard.press('Enter');
    await dialogState(page, 'editor');
    await tabTo(page, 'Tab', '#editor [name=name]');
    await page.keyboard.press('Control+a');
    await page.keyboard.type('Back Door');
    await tabTo(page, 'Tab', '#editor [name=cameras]');
    await page.keyboard.press('Control+a');
    await page.keyboard.type('5');
    await redrawn(page, () => page.keyboard.press('Enter'));
    await dialogState(page, 'editor', false);

    const rows = await listRows(page);
    assert.deepEqual(rows.slice(0, start.length), start);
    assert.equal(rows.length, start.length + 1);
    assert.deepEqual([rows[3][0], rows[3][1], rows[3][3]], ['4', 'Back Door', '5']);
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});

test('Duplicate opens the editor in Add mode on a copy of the row: Cancel asks as Add does, OK adds the whole record', async () => {
  const { page, context, errors } = await openPlanner(browser);
  try {
    // The second configuration carries a measured bit-rate, which only the whole record keeps.
    const site = await readFile(path.join(paths.plans, 'site.xml'), 'utf8');
    const measurement = ['<Measurement>', '<AverageKbps>2900.000</AverageKbps>', '<PeakKbps>4100.000</PeakKbps>',
      '<Recording>', '<FileName>gate.mp4</FileName>', '<Date>2026-12-14</Date>', '<Hours>24</Hours>',
      '<Codec>H.264</Codec>', '<Width>1920</Width>', '<Height>1080</Height>', '<FrameRate>25.000</FrameRate>',
      '<DurationSeconds>600.000</DurationSeconds>', '<Frames>15000</Frames>',
      '<KeyframeInterval>50.000</KeyframeInterval>', '<AverageKbps>2900.000</AverageKbps>',
      '<PeakKbps>4100.000</PeakKbps>', '</Recording>', '</Measurement>'].map((line) => line + '\r\n').join('');
    const second = site.indexOf('</ConfigData>\r\n', site.indexOf('</ConfigData>\r\n') + 1);
    const first = site.indexOf('</ConfigData>\r\n');
    // The bit-rate is the measured one, so that the measurement still holds at the editor's OK.
    const record = site.slice(first, second).replace('<AutoCalBitRate>1</AutoCalBitRate>', '<AutoCalBitRate>0</AutoCalBitRate>')
        .replace('<VideoBitRate>3000</VideoBitRate>', '<VideoBitRate>2900</VideoBitRate>');
    const measured = site.slice(0, first) + record + measurement + site.slice(second);
    await openPlan(page, 'measured.xml', Buffer.from(measured, 'utf8'), { rows: 3, firstName: 'Entrance' });
    const start = await listRows(page);
    const proposal = await call(page, 'copyProposal', 1);
    assert.equal(proposal.ok, true);
    assert.notEqual(proposal.config.name, start[1][1]);

    await select(page, 1);
    await page.click('#duplicate');
    await dialogState(page, 'editor');
    assert.equal(await page.inputValue('#editor [name=name]'), proposal.config.name);
    assert.equal(await page.isEditable('#editor [name=name]'), true);
    assert.equal(await page.textContent('#editor-ok'), 'Add');
    assert.equal(await page.inputValue('#editor [name=cameras]'), String(proposal.config.cameras));
    await page.click('#editor-cancel');
    await dialogState(page, 'message');
    assert.equal((await texts(page, ['message-text']))['message-text'], 'Do you want to cancel adding new configuration?');
    await page.click('#message-yes');
    await dialogState(page, 'editor', false);
    assert.deepEqual(await listRows(page), start);

    await page.locator('#config-list').press('Control+d');
    await dialogState(page, 'editor');
    await redrawn(page, () => page.click('#editor-ok'));
    await dialogState(page, 'editor', false);
    const rows = await listRows(page);
    assert.deepEqual(rows.slice(0, start.length), start);
    assert.deepEqual(rows.slice(start.length), [[String(start.length + 1), proposal.config.name, ...start[1].slice(2)]]);
    assert.deepEqual(await selectedRows(page), [start.length]);
    const file = await page.evaluate(async () => new TextDecoder().decode(
        (await /** @type {any} */ (window).ostrelPlanner.call('save')).bytes));
    assert.equal(file.split('<Measurement>').length - 1, 2, 'the copy keeps the measurement');
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});

describe('the keys typed into one input are one step of undo', () => {
  const cases = [
    { id: 'expectedRecordDurationDays', typed: '120' },
    { id: 'reservePercent', typed: '25' },
  ];
  for (const c of cases) {
    test(`${c.id}: "${c.typed}" typed, one Undo brings back the value before`, async () => {
      const { page, context, errors } = await openPlanner(browser);
      try {
        await openSitePlan(page);
        const before = (await texts(page, [c.id]))[c.id];
        assert.notEqual(before, c.typed);
        const field = page.locator('#' + c.id);
        await field.click();
        await field.press('Control+a');
        await field.pressSequentially(c.typed);
        await settled(page, '#' + c.id, c.typed);
        assert.equal(await field.inputValue(), c.typed);
        // Each key's change reaches the plan before Undo.
        await callUntil(page, 'view', [], (view) =>
          String(c.id === 'reservePercent' ? view.disks.reservePercent : view.planning.expectedRecordDurationDays) === c.typed);

        await page.click('#undo');
        await settled(page, '#' + c.id, before);
        assert.equal(await field.inputValue(), before);
        const view = await call(page, 'view');
        // What is left to undo is the Load.
        assert.deepEqual([view.canUndo, view.canRedo], [true, true]);
        assert.deepEqual(errors, []);
      } finally {
        await context.close();
      }
    });
  }
});

describe('Ctrl+Z and Ctrl+Y in the planning and disk inputs undo and redo the plan', () => {
  const cases = [
    { id: 'expectedRecordDurationDays', typed: '120', redo: 'Control+y' },
    { id: 'availableStorageSpace', typed: '20', redo: 'Control+Shift+Z' },
    { id: 'diskSizeTB', typed: '12', redo: 'Control+y' },
    { id: 'disksPerArray', typed: '6', redo: 'Control+Shift+Z' },
    { id: 'hotSpares', typed: '1', redo: 'Control+y' },
    { id: 'reservePercent', typed: '25', redo: 'Control+Shift+Z' },
  ];
  /** @param {Page} page @param {string} id the plan's value of the input */
  async function planValue(page, id) {
    const view = await call(page, 'view');
    return String(id in view.planning ? view.planning[id] : view.disks[id]);
  }
  for (const c of cases) {
    test(`${c.id}: "${c.typed}", Control+z in the input, then ${c.redo}`, async () => {
      const { page, context, errors } = await openPlanner(browser);
      try {
        await openSitePlan(page);
        const before = (await texts(page, [c.id]))[c.id];
        assert.notEqual(before, c.typed);
        const field = page.locator('#' + c.id);
        await field.click();
        await field.press('Control+a');
        await field.pressSequentially(c.typed);
        await settled(page, '#' + c.id, c.typed);

        await field.press('Control+z');
        await settled(page, '#' + c.id, before);
        assert.equal(await field.inputValue(), before, 'the input shows the undone value');
        assert.equal(await planValue(page, c.id), before);
        assert.equal(await page.evaluate(() => document.activeElement?.id), c.id, 'the focus stays');

        await field.press(c.redo);
        await settled(page, '#' + c.id, c.typed);
        assert.equal(await field.inputValue(), c.typed);
        assert.equal(await planValue(page, c.id), c.typed);
        const view = await call(page, 'view');
        assert.deepEqual([view.canUndo, view.canRedo], [true, false]);
        assert.deepEqual(errors, []);
      } finally {
        await context.close();
      }
    });
  }
});

describe('a late answer of the module never writes an older value into a planning input', () => {
  /**
   * Holds the answer to the next call of method whose arguments, as JSON, hold the text, until
   * window.releaseHeld() is called; with then, the next call of that method after it instead.
   * @param {Page} page @param {string} method @param {string} text @param {string} [then]
   */
  async function holdAnswer(page, method, text, then) {
    await page.evaluate(([m, t, next]) => {
      const w = /** @type {any} */ (window);
      const client = w.ostrelPlanner;
      const original = client.call.bind(client);
      let armed = !next;
      w.held = false;
      client.call = (/** @type {string} */ name, /** @type {any[]} */ ...args) => {
        const answer = original(name, ...args);
        if (!armed && name === m && JSON.stringify(args).includes(t)) {
          armed = true;
          return answer;
        }
        if (armed && !w.held && name === (next || m) && (next || JSON.stringify(args).includes(t))) {
          w.held = true;
          return new Promise((resolve, reject) => { w.releaseHeld = () => answer.then(resolve, reject); });
        }
        return answer;
      };
    }, /** @type {[string, string, string | undefined]} */ ([method, text, then]));
  }

  /** @param {Page} page the plan's expected duration as the page last drew it */
  const shownDays = (page) => page.evaluate(() => /** @type {any} */ (window).Ostrel.app.view.planning.expectedRecordDurationDays);

  test('focus leaves the input before the change of its last text comes back', async () => {
    const { page, context, errors } = await openPlanner(browser);
    try {
      const field = page.locator('#expectedRecordDurationDays');
      await field.click();
      await field.press('Control+a');
      await field.pressSequentially('4');
      await callUntil(page, 'view', [], (view) => view.planning.expectedRecordDurationDays === 4);
      await holdAnswer(page, 'setPlanning', '"expectedRecordDurationDays":45');
      await field.pressSequentially('5');
      await until(page, () => /** @type {any} */ (window).held);
      await redrawn(page, () => field.press('Tab'));
      assert.equal(await field.inputValue(), '45', 'the input keeps the text typed last');

      await page.evaluate(() => /** @type {any} */ (window).releaseHeld());
      await until(page, () => /** @type {any} */ (window).Ostrel.app.view.planning.expectedRecordDurationDays === 45);
      await settled(page, '#expectedRecordDurationDays', '45');
      assert.equal(await field.inputValue(), '45');
      assert.deepEqual(errors, []);
    } finally {
      await context.close();
    }
  });

  test('the view asked after an earlier text comes back after the one of the last text', async () => {
    const { page, context, errors } = await openPlanner(browser);
    try {
      const field = page.locator('#expectedRecordDurationDays');
      await field.click();
      await field.press('Control+a');
      await holdAnswer(page, 'setPlanning', '"expectedRecordDurationDays":4,', 'view');
      await field.pressSequentially('4');
      await until(page, () => /** @type {any} */ (window).held);
      await field.pressSequentially('5');
      await until(page, () => /** @type {any} */ (window).Ostrel.app.view.planning.expectedRecordDurationDays === 45);
      await redrawn(page, () => field.press('Tab'));
      const drawn = await texts(page, ['expectedRecordDurationDays', 'storageRequiredText']);
      assert.equal(drawn.expectedRecordDurationDays, '45');

      await page.evaluate(() => /** @type {any} */ (window).releaseHeld());
      // The held answer has come back once a later call has.
      await call(page, 'view');
      await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
      assert.equal(await shownDays(page), 45, 'the page keeps the newer view');
      assert.deepEqual(await texts(page, ['expectedRecordDurationDays', 'storageRequiredText']), drawn);
      assert.deepEqual(errors, []);
    } finally {
      await context.close();
    }
  });
});

describe('Ctrl+C in the list puts the selected rows on the clipboard', () => {
  const cases = [
    { way: 'through the clipboard API', refused: false },
    { way: 'through the copy command where the clipboard API is refused', refused: true },
  ];
  for (const c of cases) {
    test(c.way, async () => {
      const context = await browser.newContext({ viewport: { width: 1280, height: 900 } });
      await context.grantPermissions(['clipboard-read', 'clipboard-write']);
      const { page, errors } = await openPlanner(browser, { context });
      try {
        await openSitePlan(page);
        await page.evaluate(async (refused) => {
          await navigator.clipboard.writeText('');
          if (refused) navigator.clipboard.writeText = () => Promise.reject(new DOMException('Refused', 'NotAllowedError'));
        }, c.refused);
        await select(page, 0);
        await page.locator('#config-list tbody tr').nth(2).locator('td').nth(1).click({ modifiers: ['Control'] });
        const want = await call(page, 'copyRows', [0, 2]);
        assert.equal(want.trimEnd().split('\n').length, 3); // the heading row, then the two rows

        await page.locator('#config-list').press('Control+c');
        // The clipboard is written once the worker has given the rows: read at each frame until then.
        const copied = await page.evaluate(async () => {
          for (let frame = 0; frame < 1200; ++frame) {
            const text = await navigator.clipboard.readText();
            if (text) return text;
            await new Promise((resolve) => requestAnimationFrame(() => resolve(undefined)));
          }
          return '';
        });
        assert.equal(copied, want);
        assert.equal(await page.evaluate(() => document.activeElement?.id), 'config-list');
        assert.deepEqual(errors, []);
      } finally {
        await context.close();
      }
    });
  }

  test('a browser that refuses both ways gets the planner\'s message, not a silent nothing', async () => {
    const { context, page, errors } = await openPlanner(browser);
    try {
      await openSitePlan(page);
      await page.evaluate(() => {
        Object.defineProperty(navigator, 'clipboard', { value: undefined });
        document.execCommand = () => false;
      });
      await select(page, 0);
      await page.locator('#config-list').press('Control+c');
      await dialogState(page, 'message');
      const texts = await call(page, 'texts');
      const shown = await page.evaluate(() => ({
        title: document.getElementById('message-title')?.textContent,
        text: document.getElementById('message-text')?.textContent,
      }));
      assert.deepEqual(shown, { title: texts.copyRefused.title, text: texts.copyRefused.text });
      assert.deepEqual(errors, []);
    } finally {
      await context.close();
    }
  });
});
