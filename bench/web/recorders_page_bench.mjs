// The page's recalculation of a plan of 1,000 configurations with retention and recorders (the
// worked site's 12 configurations repeated), beside the same count without them (site.xml
// repeated), in one run: the module's setPlanning + view called from the page, and a key typed
// into Expected Recording Duration until the page has redrawn. Run by hand; nothing asserts a
// time:
//   NODE_PATH=build/web/web/tests/node_modules node bench/web/recorders_page_bench.mjs [--reps N]
import { readFile } from 'node:fs/promises';
import path from 'node:path';

import { launchBrowser, openPlan, openPlanner, paths, redrawn, repeatedPlan } from '../../web/tests/harness.mjs';

const repsArg = process.argv.indexOf('--reps');
const reps = repsArg > 0 ? Number(process.argv[repsArg + 1]) : 15;

/** @param {number[]} values */
function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const mid = sorted.length >> 1;
  return sorted.length % 2 ? sorted[mid] : (sorted[mid - 1] + sorted[mid]) / 2;
}
/** @param {string} label @param {number[]} values */
function line(label, values) {
  const f = (/** @type {number} */ ms) => `${ms.toFixed(1)} ms`;
  console.log(`  ${label.padEnd(48)} median ${f(median(values)).padStart(9)}   (min ${f(Math.min(...values))}, ` +
              `max ${f(Math.max(...values))}, n=${values.length})`);
}

/** @param {import('playwright-core').Browser} browser @param {string} source */
async function measure(browser, source) {
  const xml = await readFile(path.join(paths.plans, source), 'utf8');
  const { page, context } = await openPlanner(browser);
  try {
    await openPlan(page, 'plan-1000.xml', Buffer.from(repeatedPlan(xml, 1000)), { rows: 1000 });
    const calls = [];
    for (let i = 0; i < reps; ++i) {
      calls.push(await page.evaluate(async (days) => {
        const planner = /** @type {any} */ (window).ostrelPlanner;
        const start = performance.now();
        await planner.call('setPlanning', JSON.stringify({ expectedRecordDurationDays: days, typing: 'bench' }));
        await planner.call('view');
        return performance.now() - start;
      }, 31 + (i % 2)));
    }
    const typed = [];
    const field = page.locator('#expectedRecordDurationDays');
    for (let i = 0; i < 2 * Math.ceil(reps / 2); ++i) {
      await field.click();
      await field.press('End');
      const start = Date.now();
      await redrawn(page, () => field.press(i % 2 ? 'Backspace' : '5'));
      typed.push(Date.now() - start);
    }
    const recorders = await page.evaluate(() => document.querySelectorAll('#recorders-table tbody tr').length);
    console.log(`${source} repeated to 1,000 configurations (${recorders} recorders shown)`);
    line('module: setPlanning + view, from the page', calls);
    line('page: one key typed in Expected Duration to redrawn', typed);
  } finally {
    await context.close();
  }
}

const browser = await launchBrowser();
try {
  await measure(browser, 'recorders_site.xml');
  await measure(browser, 'site.xml');
} finally {
  await browser.close();
}
