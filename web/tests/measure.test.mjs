// @ts-check
// Recordings measured in the page (the media module in its worker, reading the chosen files in
// blocks) against the native `ostrel-storage measure --format json`: every clip the media tests
// made, the choices of several recordings, files the desktop refuses, a file past 4 GB, Cancel
// on a large file, the module's memory while it reads a file larger than it, and that nothing
// is requested from anywhere and no file is read but the ones chosen.
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { existsSync, readdirSync, statSync } from 'node:fs';
import { copyFile, mkdtemp, readFile, rm, stat, truncate, utimes, writeFile } from 'node:fs/promises';
import { createServer } from 'node:http';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import { promisify } from 'node:util';

import { launchBrowser, openPlanner, paths, runCli } from './harness.mjs';

/** @typedef {import('./harness.mjs').Page} Page */

const clipFolder = process.env.OSTREL_MEDIA_CLIPS ||
    path.join(path.dirname(paths.cli), '../tests/media/clips');

/** @returns {string[]} every clip the native tests made, by name */
function clips() {
  if (!existsSync(clipFolder)) return [];
  return readdirSync(clipFolder).flatMap((entry) => {
    const where = path.join(clipFolder, entry);
    return statSync(where).isDirectory() ? readdirSync(where).map((name) => path.join(where, name)) : [where];
  }).sort((a, b) => path.basename(a).localeCompare(path.basename(b)) || a.localeCompare(b));
}

/** @param {string} name */
function clip(name) {
  const found = clips().find((file) => path.basename(file) === name);
  if (!found) throw new Error(`no clip ${name} in ${clipFolder}`);
  return found;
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
  scratch = await mkdtemp(path.join(tmpdir(), 'ostrel-measure-'));
  const context = await browser.newContext();
  context.on('request', (request) => requests.push(request.url()));
  const opened = await openPlanner(browser, { context });
  page = opened.page;
  pageErrors = opened.errors;
  // The files chosen, as a file input hands them to the page.
  await page.evaluate(() => {
    const input = document.createElement('input');
    input.type = 'file';
    input.multiple = true;
    input.id = 'test-recordings';
    input.hidden = true;
    document.body.append(input);
  });
});
after(async () => {
  await browser?.close();
  if (scratch) await rm(scratch, { recursive: true, force: true });
});

/**
 * The page's measurement of the files (the document of the native JSON, and the size the
 * module's memory grew to), or {error} with the reason it was refused.
 * @param {string[]} files
 * @param {{hours?: number[], videoStream?: number, frameRate?: number}} [request]
 */
async function measureInPage(files, request = {}) {
  await page.setInputFiles('#test-recordings', files);
  return page.evaluate((r) => /** @type {any} */ (window).ostrelMeasure(
      /** @type {HTMLInputElement} */ (document.getElementById('test-recordings')).files, r)
      .catch((/** @type {any} */ e) => ({ error: String(e.message), cancelled: !!e.cancelled })), request);
}

/**
 * @param {string[]} files
 * @param {string[]} [options] the command line's own
 */
async function measureNatively(files, options = []) {
  const result = await runCli(['measure', '--format', 'json', ...files, ...options]);
  return JSON.parse(result.stdout.toString('utf8'));
}

/**
 * The document without the files' names (a path on the command line, the File's name in the
 * page) and the page's memory figure.
 * @param {any} document
 */
function figures(document) {
  const copy = structuredClone(document);
  delete copy.memoryBytes;
  for (const part of [...copy.recordings, ...copy.failures]) part.file = path.basename(part.file);
  if (copy.dayAverage) copy.dayAverage.notCounted = copy.dayAverage.notCounted.map((/** @type {string} */ f) => path.basename(f));
  return copy;
}

/**
 * Equal figures, numbers to the last few bits (the page's and the native libm may round the
 * last digit apart).
 * @param {any} actual
 * @param {any} expected
 * @param {string} where
 */
function assertSameFigures(actual, expected, where = '') {
  if (typeof expected === 'number' && typeof actual === 'number') {
    assert.ok(Math.abs(actual - expected) <= 1e-9 * Math.max(1, Math.abs(expected)),
              `${where}: ${actual} in the page, ${expected} natively`);
    return;
  }
  if (expected === null || typeof expected !== 'object') {
    assert.equal(actual, expected, where);
    return;
  }
  assert.ok(actual !== null && typeof actual === 'object', `${where}: ${JSON.stringify(actual)}`);
  assert.deepEqual(Object.keys(actual), Object.keys(expected), where);
  for (const key of Object.keys(expected)) assertSameFigures(actual[key], expected[key], `${where}.${key}`);
}

describe('every clip of the media tests measures in the page as the desktop measures it', () => {
  const all = clips();
  test('the clips are there', () => {
    assert.ok(all.length >= 60, `${all.length} clips in ${clipFolder}: run the native media tests first`);
  });
  for (const file of all) {
    test(path.basename(file), async () => {
      const [inPage, native] = await Promise.all([measureInPage([file]), measureNatively([file])]);
      assertSameFigures(figures(inPage), figures(native), path.basename(file));
    });
  }
});

describe('the choices of a measurement are the command line\'s', () => {
  const cases = [
    { name: 'a day clip and a night clip, 18 and 6 hours', files: ['h264.mp4', 'audio.mkv'],
      request: { hours: [18, 6] }, options: ['--hours', '18', '6'] },
    { name: 'a recording of 0 hours', files: ['h264.ts', 'audio.flv', 'mp2.mpg'],
      request: { hours: [12, 0, 12] }, options: ['--hours', '12', '0', '12'] },
    { name: 'the day shared out', files: ['h265.mkv', 'audio.avi', 'h264.asf'], request: {}, options: [] },
    { name: 'the second video stream', files: ['two_streams.mkv'], request: { videoStream: 2 }, options: ['--stream', '2'] },
    { name: 'a video stream the file lacks', files: ['h264.mkv'], request: { videoStream: 3 }, options: ['--stream', '3'] },
    { name: 'the frame rate of a raw MJPEG stream', files: ['mjpeg.mjpeg'], request: { frameRate: 12.5 }, options: ['--fps', '12.5'] },
  ];
  for (const c of cases) {
    test(c.name, async () => {
      const files = c.files.map(clip);
      const [inPage, native] = await Promise.all([measureInPage(files, c.request), measureNatively(files, c.options)]);
      assertSameFigures(figures(inPage), figures(native), c.name);
    });
  }
  test('hours that do not fit one day are refused with the command line\'s reason', async () => {
    const files = ['h264.mp4', 'audio.mkv'].map(clip);
    const inPage = await measureInPage(files, { hours: [20, 8] });
    const native = await runCli(['measure', ...files, '--hours', '20', '8']);
    assert.notEqual(native.code, 0);
    assert.equal(`ostrel-storage: measure: ${inPage.error}`, native.stderr.trim());
  });
});

describe('a file the desktop refuses gets its reason in the page', () => {
  /** @type {import('node:http').Server} */
  let bait;
  let connections = 0;
  let baitFile = '';
  before(async () => {
    bait = createServer((request, response) => response.end());
    bait.on('connection', () => ++connections);
    await new Promise((resolve) => bait.listen(0, '127.0.0.1', () => resolve(undefined)));
    baitFile = path.join(scratch, 'bait.ts');
    await copyFile(clip('h264.ts'), baitFile);
  });
  after(() => new Promise((resolve) => bait.close(() => resolve(undefined))));

  /** @returns {string} where the bait server answers */
  const baitUrl = () => `http://127.0.0.1:${/** @type {any} */ (bait.address()).port}/segment.ts`;
  const minutes = 'Minutes of the site meeting: the cameras at the gate record 16 hours a day.\n'.repeat(40);
  const cases = [
    { name: 'renamed.mp4', bytes: async () => minutes },
    { name: 'notes.txt', bytes: async () => minutes },
    { name: 'empty.mp4', bytes: async () => '' },
    { name: 'cut.mp4', bytes: async () => { const whole = await readFile(clip('h264.mp4')); return whole.subarray(0, Math.floor(whole.length * 0.6)); } },
    { name: 'playlist.m3u8', bytes: async () => `#EXTM3U\n#EXT-X-VERSION:3\n#EXT-X-TARGETDURATION:5\n#EXTINF:5.0,\n${baitFile}\n` +
        `#EXTINF:5.0,\n${baitUrl()}\n#EXT-X-ENDLIST\n` },
    { name: 'list.ffconcat', bytes: async () => `ffconcat version 1.0\nfile '${baitFile}'\nfile '${baitUrl()}'\n` },
    { name: 'audio_only.m4a', bytes: async () => readFile(clip('audio_only.m4a')) },
  ];
  for (const c of cases) {
    test(c.name, async () => {
      const file = path.join(scratch, c.name);
      await writeFile(file, await c.bytes());
      const [inPage, native] = await Promise.all([measureInPage([file]), measureNatively([file])]);
      assert.equal(native.failures.length, 1, `the desktop measures ${c.name}`);
      assertSameFigures(figures(inPage), figures(native), c.name);
      assert.equal(connections, 0, 'the bait server was contacted');
    });
  }
});

describe('reading files where they are', () => {
  test('a recording past 4 GB (a tail of zeros) is measured as the desktop measures it', async () => {
    const file = path.join(scratch, 'past-4-gb.ts');
    await copyFile(clip('h264.ts'), file);
    await truncate(file, 4.5 * 1024 ** 3);
    const [inPage, native] = await Promise.all([measureInPage([file]), measureNatively([file])]);
    assert.equal(native.recordings[0].coverage.fileBytes, 4.5 * 1024 ** 3);
    assertSameFigures(figures(inPage), figures(native), 'past-4-gb.ts');
  });

  /** @type {string} a transport stream of 256 MB, the clip over and over */
  let large = '';
  before(async () => {
    large = path.join(scratch, 'large.ts');
    await promisify(execFile)('ffmpeg', ['-v', 'error', '-stream_loop', '860', '-i', clip('h264.ts'),
                                          '-c', 'copy', '-f', 'mpegts', large]);
  });

  test('a file larger than the module\'s memory is read in blocks, never whole', async () => {
    const [inPage, native] = await Promise.all([measureInPage([large]), measureNatively([large])]);
    assertSameFigures(figures(inPage), figures(native), 'large.ts');
    const size = (await stat(large)).size;
    assert.ok(size > 200 * 1024 ** 2, `${size} bytes`);
    assert.ok(inPage.memoryBytes <= 80 * 1024 ** 2, `the module's memory grew to ${inPage.memoryBytes} bytes`);
  });

  test('files read ahead one after the other, beside one too short for it, measure as the desktop measures them', async () => {
    const files = [large, clip('h264.mp4'), large];
    const [inPage, native] = await Promise.all([measureInPage(files), measureNatively(files)]);
    assertSameFigures(figures(inPage), figures(native), 'large.ts, h264.mp4, large.ts');
  });

  test('Cancel stops a measurement at once with the desktop\'s reason, and the next one measures', async () => {
    await page.setInputFiles('#test-recordings', [large]);
    const outcome = await page.evaluate(async () => {
      const files = /** @type {HTMLInputElement} */ (document.getElementById('test-recordings')).files;
      /** @type {number[]} */
      const progress = [];
      let cancelledAt = 0;
      const run = /** @type {any} */ (window).Ostrel.measureRecordings(files, {}, (/** @type {number} */ done) => {
        progress.push(done);
        if (done > 0 && !cancelledAt) {
          cancelledAt = performance.now();
          run.cancel();
        }
      });
      try {
        await run.done;
        return { finished: true, progress };
      } catch (e) {
        return { reason: String(/** @type {any} */ (e).message), cancelled: !!(/** @type {any} */ (e).cancelled),
                 afterMs: performance.now() - cancelledAt, progress };
      }
    });
    assert.equal(outcome.finished, undefined, 'the measurement ran to its end');
    assert.equal(outcome.reason, 'the measurement was cancelled');
    assert.ok(outcome.cancelled);
    assert.ok(outcome.afterMs < 1000, `${outcome.afterMs} ms`);
    assert.ok(outcome.progress.every((/** @type {number} */ done) => done >= 0 && done < 1), String(outcome.progress));
    const next = await measureInPage([clip('h264.mp4')]);
    assertSameFigures(figures(next), figures(await measureNatively([clip('h264.mp4')])), 'after Cancel');
  });

  test('a file the browser can no longer read (removed since it was chosen) gives its reason', async () => {
    const file = path.join(scratch, 'removed.mp4');
    await copyFile(clip('h264.mp4'), file);
    await page.setInputFiles('#test-recordings', [file]);
    await rm(file);
    const inPage = await page.evaluate(() => /** @type {any} */ (window).ostrelMeasure(
        /** @type {HTMLInputElement} */ (document.getElementById('test-recordings')).files, {}));
    assert.equal(inPage.recordings.length, 0);
    assert.match(inPage.failures[0].reason, /^the file could not be read \(.+\)$/);
  });

  test('no file is read but the ones chosen', async (t) => {
    // An access time older than the file's change: the next read of it moves it (relatime).
    const old = new Date('2001-01-01T00:00:00Z');
    const accessed = async (/** @type {string} */ file) => (await stat(file)).atimeMs > Date.parse('2002-01-01');
    const control = path.join(scratch, 'control.ts');
    await copyFile(clip('h264.ts'), control);
    await utimes(control, old, new Date());
    await readFile(control);
    if (!(await accessed(control))) {
      t.skip('the file system keeps no access times');
      return;
    }
    const chosen = path.join(scratch, 'chosen.ts');
    const beside = path.join(scratch, 'beside.ts');
    for (const file of [chosen, beside]) {
      await copyFile(clip('h264.ts'), file);
      await utimes(file, old, new Date());
    }
    const list = path.join(scratch, 'refers-beside.ffconcat');
    await writeFile(list, `ffconcat version 1.0\nfile '${beside}'\nfile 'beside.ts'\n`);
    await utimes(list, old, new Date());
    const inPage = await measureInPage([chosen, list]);
    assert.equal(inPage.recordings.length, 1);
    assert.equal(inPage.failures.length, 1);
    assert.ok(await accessed(chosen), 'the chosen recording was not read: the watch sees nothing');
    assert.ok(await accessed(list));
    assert.ok(!(await accessed(beside)), 'the file beside the chosen ones was read');
  });
});

test('nothing is requested from anywhere but the page itself, and the page stays clean', async () => {
  assert.ok(requests.length > 0, 'no request was recorded at all: the recorder sees nothing');
  const page = new URL(`file://${paths.page}`).href;
  const elsewhere = requests.filter((url) => url !== page && !url.startsWith('blob:') && !url.startsWith('data:'));
  assert.deepEqual(elsewhere, []);
  assert.deepEqual(pageErrors, []);
});
