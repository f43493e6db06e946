// @ts-check
// The page on a 360 px wide phone: nothing sticks out sideways except the list inside its own
// scroll area, and every command can be reached and hit. From 360 to 1,920 px the planning
// groups keep their inputs' width, and no input moves when a result takes its longest form.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';

import { call, cancelEditor, dialogState, launchBrowser, openPlanner, openSitePlan } from './harness.mjs';

/** @typedef {import('./harness.mjs').Page} Page */

const width = 360;

/** @type {import('./harness.mjs').Browser} */
let browser;
before(async () => { browser = await launchBrowser(); });
after(async () => { await browser?.close(); });

/** @param {Page} page how far the page itself scrolls sideways */
async function pageOverflow(page) {
  return page.evaluate(() => {
    const root = document.scrollingElement || document.documentElement;
    return Math.max(root.scrollWidth, document.body.scrollWidth) - window.innerWidth;
  });
}

/**
 * Scrolls the element into view and checks that it lies within the viewport's width and that a
 * click at its centre reaches it (nothing covers it).
 * @param {Page} page
 * @param {string} selector
 */
async function reachable(page, selector) {
  const element = page.locator(selector);
  await element.scrollIntoViewIfNeeded();
  const box = await element.boundingBox();
  if (!box) return `${selector}: not shown`;
  if (box.x < -0.5 || box.x + box.width > width + 0.5) {
    return `${selector}: from x=${box.x.toFixed(1)} to ${(box.x + box.width).toFixed(1)}`;
  }
  const hit = await element.evaluate((e, [x, y]) => {
    const at = document.elementFromPoint(x, y);
    return !!at && (e === at || e.contains(at) || (e instanceof HTMLSelectElement && at === e));
  }, [box.x + box.width / 2, box.y + box.height / 2]);
  return hit ? '' : `${selector}: covered at its centre`;
}

const pageCommands = ['#add', '#edit', '#duplicate', '#delete', '#undo', '#redo', '#open', '#save',
                      '#save-as', '#export-csv', '#print', '#project-details', '#paper'];

test(`at ${width} px the page scrolls sideways only inside the list and every command is reachable`, async () => {
  const { page, context, errors } = await openPlanner(browser, { viewport: { width, height: 740 } });
  try {
    await openSitePlan(page);
    assert.ok(await pageOverflow(page) <= 0, `the page is ${await pageOverflow(page)} px wider than the screen`);

    const list = await page.evaluate(() => {
      let area = document.getElementById('config-list')?.parentElement;
      while (area && !/(auto|scroll)/.test(getComputedStyle(area).overflowX)) area = area.parentElement;
      if (!area) return null;
      const box = area.getBoundingClientRect();
      return { left: box.left, right: box.right, scrolls: area.scrollWidth > area.clientWidth };
    });
    assert.ok(list, 'the list has a scroll area of its own');
    assert.ok(list.left >= -0.5 && list.right <= width + 0.5, `the list's area spans ${list.left} to ${list.right}`);

    const problems = [];
    for (const selector of pageCommands) problems.push(await reachable(page, selector));
    assert.deepEqual(problems.filter(Boolean), []);

    // The editor fits too, with its buttons.
    await page.click('#add');
    await dialogState(page, 'editor');
    assert.ok(await pageOverflow(page) <= 0, 'the editor makes the page wider than the screen');
    const editorBox = await page.locator('#editor').boundingBox();
    assert.ok(editorBox && editorBox.x >= -0.5 && editorBox.x + editorBox.width <= width + 0.5,
              `the editor spans ${editorBox?.x} to ${editorBox && editorBox.x + editorBox.width}`);
    const inEditor = [];
    for (const selector of ['#editor [name=name]', '#editor [name=cameras]', '#editor-ok', '#editor-cancel']) {
      inEditor.push(await reachable(page, selector));
    }
    assert.deepEqual(inEditor.filter(Boolean), []);
    await cancelEditor(page);
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});

/** @param {Page} page where each planning input is, by its id */
function inputBoxes(page) {
  return page.evaluate(() => Object.fromEntries(
      Array.from(document.querySelectorAll('.planning input[type=text], .planning select'), (input) => {
        const box = input.getBoundingClientRect();
        return [input.id, { x: Math.round(box.x + scrollX), y: Math.round(box.y + scrollY), width: Math.round(box.width),
                            kind: input.tagName.toLowerCase() }];
      })));
}

// Narrower than this a text input shows no more than a digit or two, a list not its "TB".
const kLeastWidth = { input: 60, select: 40 };

test('from 360 to 1,920 px the planning inputs keep their width and their place whatever the results say', async () => {
  for (const viewportWidth of [360, 768, 1280, 1366, 1920]) {
    const { page, context, errors } = await openPlanner(browser, { viewport: { width: viewportWidth, height: 900 } });
    try {
      await openSitePlan(page);
      assert.ok(await pageOverflow(page) <= 0, `at ${viewportWidth} px the page is wider than the screen`);
      const before = await inputBoxes(page);
      assert.ok(Object.keys(before).length >= 8, 'every planning input is measured');
      for (const [id, box] of Object.entries(before)) {
        assert.ok(box.width >= kLeastWidth[/** @type {'input' | 'select'} */ (box.kind)], `at ${viewportWidth} px ${id} is ${box.width} px wide`);
      }
      const longest = (await call(page, 'texts')).longestResults;
      for (const [id, forms] of Object.entries(longest)) {
        for (const form of /** @type {string[]} */ (forms)) {
          await page.evaluate(([output, text]) => {
            /** @type {HTMLElement} */ (document.getElementById(output)).textContent = text;
          }, [id, form]);
          assert.deepEqual(await inputBoxes(page), before, `at ${viewportWidth} px with ${id} "${form}"`);
        }
      }
      assert.deepEqual(errors, []);
    } finally {
      await context.close();
    }
  }
});
