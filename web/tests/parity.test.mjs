// @ts-check
// The page against the desktop: for every fixture plan and a generated plan of 1,000
// configurations, the figures the page shows, the file its Save writes and the text of its PDF
// equal those of the native program (ostrel-storage, the desktop's core) for the same plan.
import assert from 'node:assert/strict';
import { mkdtemp, readdir, readFile, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';

import {
  download, expectedRows, launchBrowser, listHeadings, listRows, nativeReport, nativeSummary,
  openPlan, openPlanner, paths, pdfText, repeatedPlan, runCli, texts, withoutTimeStamp,
} from './harness.mjs';

/** @type {import('./harness.mjs').Browser} */
let browser;
let scratch = '';

before(async () => {
  browser = await launchBrowser();
  scratch = await mkdtemp(path.join(tmpdir(), 'ostrel-parity-'));
});
after(async () => {
  await browser?.close();
  if (scratch) await rm(scratch, { recursive: true, force: true });
});

// Every fixture plan is the desktop writer's own output (checked: each loads and writes back
// to the same bytes), so the desktop's Save of it is the file itself. The generated plan keeps
// that layout (checked the same way) and adds the optional parts: disk inputs other than the
// defaults and project details.
const fixturePlans = (await readdir(paths.plans)).filter((f) => f.endsWith('.xml')).sort();
/** @type {{name: string, bytes: () => Promise<Buffer>}[]} */
const plans = [
  ...fixturePlans.map((name) => ({ name, bytes: () => readFile(path.join(paths.plans, name)) })),
  {
    name: 'generated-1000.xml',
    bytes: async () => Buffer.from(repeatedPlan(
        await readFile(path.join(paths.plans, 'site.xml'), 'utf8'), 1000, { extras: true }), 'utf8'),
  },
];

test('the generated plan reads natively as 1,000 configurations of distinct names', async () => {
  const file = path.join(scratch, 'generated-check.xml');
  await writeFile(file, await plans[plans.length - 1].bytes());
  const { json } = await nativeSummary(file);
  assert.equal(json.configurations.length, 1000);
  assert.equal(new Set(json.configurations.map((/** @type {any} */ c) => c.name)).size, 1000);
  assert.deepEqual([json.disks.raidLevel, json.disks.disksPerArray, json.disks.hotSpares], ['RAID 6', 10, 2]);
});

for (const plan of plans) {
  describe(plan.name, () => {
    /** @type {import('./harness.mjs').Page} */
    let page;
    /** @type {Buffer} */
    let bytes;
    let file = '';
    /** @type {Awaited<ReturnType<typeof nativeSummary>>} */
    let native;
    /** @type {string[]} */
    let errors = [];

    before(async () => {
      bytes = await plan.bytes();
      file = path.join(scratch, plan.name);
      await writeFile(file, bytes);
      native = await nativeSummary(file);
      ({ page, errors } = await openPlanner(browser));
      await openPlan(page, plan.name, bytes,
                    { rows: native.json.configurations.length, firstName: native.json.configurations[0].name });
    });
    after(async () => { await page?.context().close(); });

    test('the list, totals, planning and disks show the native figures', async () => {
      assert.deepEqual(await listRows(page), expectedRows(native.json));
      const { json, line } = native;
      const shown = await texts(page, [
        'storagePerDayText', 'storageRequiredText', 'maxRecordingDurationText', 'cameras',
        'networkLoadText', 'averageWriteRateText', 'planText', 'unit', 'raidLevel']);
      assert.deepEqual(shown, {
        storagePerDayText: json.totals.storagePerDayText,
        storageRequiredText: json.planning.storageRequiredText,
        maxRecordingDurationText: json.planning.maxRecordingDurationText,
        cameras: String(json.totals.cameras),
        networkLoadText: line('Network Load'),
        averageWriteRateText: line('Average Write Rate'),
        planText: json.disks.text,
        unit: json.planning.unit,
        raidLevel: json.disks.raidLevel,
      });
      const inputs = await texts(page, ['expectedRecordDurationDays', 'availableStorageSpace',
                                        'diskSizeTB', 'disksPerArray', 'hotSpares', 'reservePercent']);
      assert.deepEqual(Object.fromEntries(Object.entries(inputs).map(([k, v]) => [k, Number(v)])), {
        expectedRecordDurationDays: json.planning.expectedRecordDurationDays,
        availableStorageSpace: json.planning.availableStorageSpace,
        diskSizeTB: json.disks.diskSizeTB,
        disksPerArray: json.disks.disksPerArray,
        hotSpares: json.disks.hotSpares,
        reservePercent: json.disks.reservePercent,
      });
      assert.deepEqual(errors, [], 'no script error in the page');
    });

    test('the list has the desktop\'s column headings', async () => {
      const heading = (await runCli(['summary', file])).stdout.toString('utf8').split('\n')[0];
      // The summary's columns are the list's, then Network Load (and Retention and Days Held for
      // a plan that uses retention, the list's last column then being Days Held).
      const columns = heading.trim().split(/ {2,}/);
      const daysHeld = columns.includes('Days Held') ? ['Days Held'] : [];
      assert.deepEqual(await listHeadings(page), [...columns.slice(0, 12), ...daysHeld]);
    });

    test('Save writes the bytes the desktop writes', async () => {
      const saved = await download(page, () => page.click('#save'));
      assert.equal(saved.name, plan.name);
      assert.ok(saved.bytes.equals(bytes),
                `the saved file (${saved.bytes.length} bytes) differs from the desktop's ` +
                `(${bytes.length} bytes) from byte ${firstDifference(saved.bytes, bytes)}`);
    });

    test('Print makes a PDF of the native report\'s text', async () => {
      // The page's paper follows the browser's locale (Letter for en-US): the native report is
      // made on the same paper.
      const paper = (await texts(page, ['paper'])).paper.toLowerCase();
      const printed = await download(page, () => page.click('#print'));
      assert.equal(printed.bytes.subarray(0, 5).toString('latin1'), '%PDF-');
      const [pageText, nativeText] = await Promise.all([
        pdfText(printed.bytes), nativeReport(file, paper).then(pdfText)]);
      assert.match(nativeText, /Storage Space Calculation Report/);
      assert.equal(withoutTimeStamp(pageText), withoutTimeStamp(nativeText));
    });
  });
}

/** @param {Buffer} a @param {Buffer} b */
function firstDifference(a, b) {
  const n = Math.min(a.length, b.length);
  for (let i = 0; i < n; ++i) if (a[i] !== b[i]) return i;
  return n;
}
