// @ts-check
// Names in other scripts: the page's own font draws Greek, a font the user gives draws Chinese,
// fonts given for two scripts each draw the names they show, and a name that no font of the
// page shows is named before the report is written.
import assert from 'node:assert/strict';
import { readFile } from 'node:fs/promises';
import path from 'node:path';
import { after, before, test } from 'node:test';

import { dialogState, download, launchBrowser, openPlan, openPlanner, paths, pdfText } from './harness.mjs';

/** @type {import('./harness.mjs').Browser} */
let browser;
before(async () => { browser = await launchBrowser(); });
after(async () => { await browser?.close(); });

const CJK_FONT = '/usr/share/fonts/truetype/wqy/wqy-microhei.ttc';
const ARABIC_FONT = '/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf';  // the whole font

/**
 * Gives the page a font file for other scripts and waits until it is taken.
 * @param {import('./harness.mjs').Page} page
 * @param {string} file
 */
async function giveFont(page, file) {
  await page.setInputFiles('#font-file', file);
  const name = path.basename(file, path.extname(file));
  await page.waitForFunction(
    (shown) => (document.getElementById('font-status')?.textContent || '') === shown, name);
}

/**
 * Print; answers the warning about names when one comes first.
 * @param {import('./harness.mjs').Page} page
 * @returns {Promise<{warning: string, text: string}>}
 */
async function print(page) {
  let warning = '';
  const file = await download(page, async () => {
    await page.click('#print');
    const asked = await Promise.race([
      dialogState(page, 'message').then(() => true),
      page.waitForEvent('download').then(() => false),
    ]);
    if (asked) {
      warning = await page.locator('#message-text').innerText();
      await page.click('#message-ok');
    }
  });
  return { warning, text: await pdfText(file.bytes) };
}

test('Greek prints in the page font, Chinese once the user gives a font for it', async () => {
  const { page, errors } = await openPlanner(browser);
  const xml = (await readFile(path.join(paths.plans, 'site.xml'), 'utf8'))
    .replace('<ConfigName>Entrance</ConfigName>', '<ConfigName>Είσοδος</ConfigName>')
    .replace('<ConfigName>Car Park</ConfigName>', '<ConfigName>停车场</ConfigName>');
  await openPlan(page, 'scripts.xml', Buffer.from(xml), { rows: 3, firstName: 'Είσοδος' });

  const first = await print(page);
  assert.match(first.warning, /"停车场"/);
  assert.doesNotMatch(first.warning, /Είσοδος/);
  assert.match(first.text, /Είσοδος/);

  await page.setInputFiles('#font-file', CJK_FONT);
  await page.waitForFunction(() => (document.getElementById('font-status')?.textContent || '') !== '');
  const second = await print(page);
  assert.equal(second.warning, '');
  assert.match(second.text, /停车场/);
  assert.match(second.text, /Είσοδος/);
  assert.deepEqual(errors, []);
});

test('Arabic beside Chinese prints in a given font each; an emoji is left out and named', async () => {
  const { page, errors } = await openPlanner(browser);
  const arabic = 'بوابة الشمال';
  const xml = (await readFile(path.join(paths.plans, 'site.xml'), 'utf8'))
    .replace('<ConfigName>Entrance</ConfigName>', `<ConfigName>${arabic}</ConfigName>`)
    .replace('<ConfigName>Car Park</ConfigName>', '<ConfigName>停车场东门</ConfigName>')
    .replace('<ConfigName>Lobby &amp; Café</ConfigName>', '<ConfigName>Lobby 😀</ConfigName>');
  await openPlan(page, 'arabic.xml', Buffer.from(xml), { rows: 3, firstName: arabic });
  await giveFont(page, CJK_FONT);
  await giveFont(page, ARABIC_FONT);

  const printed = await print(page);
  assert.match(printed.warning, /"Lobby 😀"/);
  assert.doesNotMatch(printed.warning, /停车场东门|بوابة/);
  assert.match(printed.text, /停车场东门/);
  // The reader gives a right-to-left word in its own order: each letter is there.
  for (const letter of new Set(arabic.replace(' ', ''))) assert.ok(printed.text.includes(letter), letter);
  assert.match(printed.text, /Lobby/);
  assert.doesNotMatch(printed.text, /\uFFFD/);
  assert.deepEqual(errors, []);
});

test('the page file is all ASCII and still shows its own texts beyond it as written', async () => {
  const bytes = await readFile(paths.page);
  const wide = bytes.findIndex((byte) => byte > 0x7f);
  assert.equal(wide, -1, `a byte beyond ASCII at ${wide}`);

  const { page, errors } = await openPlanner(browser);
  assert.equal(await page.locator('label[for="font-file"]').innerText(), 'Font for other scripts…');
  // The file picker offers collections too (the CJK font given above is one).
  const accepted = (await page.getAttribute('#font-file', 'accept'))?.split(',') ?? [];
  assert.ok(accepted.includes('.ttf') && accepted.includes('.ttc'), `the picker takes ${accepted}`);
  // A file that is no font is not taken, and the page says why.
  await page.setInputFiles('#font-file', { name: 'notes.ttf', mimeType: 'font/ttf', buffer: Buffer.from('no font') });
  await dialogState(page, 'message');
  assert.equal(await page.locator('#message-text').innerText(),
               'notes.ttf is not a TrueType font that the report can draw with: it is not used.');
  await page.click('#message-ok');
  assert.equal(await page.locator('#font-status').innerText(), 'notes ✗');
  assert.deepEqual(errors, []);
});
