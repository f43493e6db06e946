// @ts-check
// Measuring recordings in the page (the media module in its worker), each figure beside the
// native `ostrel-storage measure` of the same file in the same run (see README.md here):
//   (f) a transport stream of about 1 GB, read whole: the page's throughput against the
//       native program's, and against the browser's reading of the same file alone (workers
//       taking it with FileReaderSync in blocks of 8 MiB, as the page's module reads: one, and
//       as many at once as read ahead in the page);
//   (g) an MP4 of one hour, measured from its index;
//   (h) the module's first measurement in a page (its WebAssembly compiled and started) and
//       the memory it grew to while reading the 1 GB file.
// Repetitions are interleaved (native, page, native, ...) and the median is given.
// Usage: node bench/web/media_bench.mjs [--reps N] [--gb SIZE]   (environment as the tests)
import { execFile } from 'node:child_process';
import { mkdtemp, rm, stat } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { promisify } from 'node:util';

import { launchBrowser, openPlanner, paths } from '../../web/tests/harness.mjs';

const run = promisify(execFile);
/** @param {string} flag @param {number} fallback */
const argument = (flag, fallback) => {
  const at = process.argv.indexOf(flag);
  return at > 0 ? Number(process.argv[at + 1]) : fallback;
};
const reps = argument('--reps', 5);
const gigabytes = argument('--gb', 1);
/** The workers that read ahead in the page's measuring worker (page/media_worker.js). */
const READERS = 7;

/** @param {number[]} values */
function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const mid = sorted.length >> 1;
  return sorted.length % 2 ? sorted[mid] : (sorted[mid - 1] + sorted[mid]) / 2;
}
/** @param {string} label @param {number[]} values */
function line(label, values) {
  const m = median(values);
  console.log(`  ${label.padEnd(44)} median ${m.toFixed(1).padStart(8)} ms   (min ${Math.min(...values).toFixed(1)}, ` +
              `max ${Math.max(...values).toFixed(1)}, n=${values.length})`);
  return m;
}

/** @param {string} file @returns {Promise<number>} ms of the native measure, process start included */
async function native(file) {
  const start = performance.now();
  await run(paths.cli, ['measure', '--format', 'json', file], { maxBuffer: 1 << 24 });
  return performance.now() - start;
}

const scratch = await mkdtemp(path.join(tmpdir(), 'ostrel-media-bench-'));
const browser = await launchBrowser();
try {
  // Ten seconds of 720p H.264 at 4 Mbit/s with AAC, then copied over and over (no encoding).
  const clip = path.join(scratch, 'clip.ts');
  await run('ffmpeg', ['-v', 'error', '-f', 'lavfi', '-i', 'testsrc2=size=1280x720:rate=25:duration=10',
                       '-f', 'lavfi', '-i', 'sine=frequency=440:sample_rate=48000:duration=10',
                       '-c:v', 'libx264', '-preset', 'ultrafast', '-b:v', '4M', '-g', '25',
                       '-c:a', 'aac', '-b:a', '64k', clip]);
  const clipBytes = (await stat(clip)).size;
  const large = path.join(scratch, 'large.ts');
  await run('ffmpeg', ['-v', 'error', '-stream_loop', String(Math.ceil(gigabytes * 1e9 / clipBytes) - 1),
                       '-i', clip, '-c', 'copy', '-f', 'mpegts', large]);
  const hour = path.join(scratch, 'hour.mp4');
  await run('ffmpeg', ['-v', 'error', '-stream_loop', '359', '-i', clip, '-c', 'copy', hour]);
  const largeBytes = (await stat(large)).size;

  const { page } = await openPlanner(browser);
  await page.evaluate(() => {
    const input = document.createElement('input');
    input.type = 'file';
    input.id = 'bench-recordings';
    input.hidden = true;
    document.body.append(input);
  });
  // The bare reading: workers of the page's own kind read the file in 8 MiB blocks, each a part
  // of its own: one alone, as the module read before; as many as the page reads ahead with,
  // the bound of its parallel reading.
  /** @param {string} file @param {number} workers @returns {Promise<number>} ms */
  const readAlone = async (file, workers) => {
    await page.setInputFiles('#bench-recordings', [file]);
    return page.evaluate(async (count) => {
      const file = /** @type {HTMLInputElement} */ (document.getElementById('bench-recordings')).files?.[0];
      if (!file) throw new Error('no file');
      const source = `onmessage = (event) => {
        const [file, from, to] = event.data, reader = new FileReaderSync(), block = 8 << 20;
        for (let at = from; at < to; at += block) new Uint8Array(reader.readAsArrayBuffer(file.slice(at, Math.min(to, at + block))));
        postMessage(0);
      };`;
      const url = URL.createObjectURL(new Blob([source], { type: 'text/javascript' }));
      const started = Array.from({ length: count }, () => new Worker(url));
      // Each worker started (a first message answered) before the clock starts.
      const ask = (/** @type {Worker} */ worker, /** @type {number[]} */ part) => new Promise((resolve) => {
        worker.onmessage = resolve;
        worker.postMessage([file, ...part]);
      });
      await Promise.all(started.map((worker) => ask(worker, [0, 0])));
      const part = Math.ceil(file.size / count / (8 << 20)) * (8 << 20);
      const start = performance.now();
      await Promise.all(started.map((worker, i) => ask(worker, [i * part, Math.min(file.size, (i + 1) * part)])));
      const ms = performance.now() - start;
      started.forEach((worker) => worker.terminate());
      URL.revokeObjectURL(url);
      return ms;
    }, workers);
  };
  /** @param {string} file @returns {Promise<{ms: number, memoryBytes: number}>} timed in the page */
  const inPage = async (file) => {
    await page.setInputFiles('#bench-recordings', [file]);
    return page.evaluate(async () => {
      const files = /** @type {HTMLInputElement} */ (document.getElementById('bench-recordings')).files;
      const start = performance.now();
      const document_ = await /** @type {any} */ (window).ostrelMeasure(files, {});
      if (document_.failures.length) throw new Error(document_.failures[0].reason);
      return { ms: performance.now() - start, memoryBytes: document_.memoryBytes };
    });
  };

  console.log(`Chromium ${browser.version()}, page ${paths.page}`);
  console.log(`${reps} interleaved repetitions each\n`);
  const first = await inPage(hour);

  const largeNative = [];
  const largePage = [];
  const largeRead = [];
  const largeReadParallel = [];
  let memory = 0;
  const hourNative = [];
  const hourPage = [];
  for (let i = 0; i < reps; ++i) {
    largeNative.push(await native(large));
    const measured = await inPage(large);
    largePage.push(measured.ms);
    memory = Math.max(memory, measured.memoryBytes);
    largeRead.push(await readAlone(large, 1));
    largeReadParallel.push(await readAlone(large, READERS));
    hourNative.push(await native(hour));
    hourPage.push((await inPage(hour)).ms);
  }

  const mb = largeBytes / 1e6;
  console.log(`(f) a transport stream of ${mb.toFixed(0)} MB, read whole`);
  const nativeLarge = line('native ostrel-storage measure', largeNative);
  const pageLarge = line('in the page', largePage);
  const readLarge = line('the browser reading it alone (FileReaderSync)', largeRead);
  const readParallel = line(`the same with ${READERS} workers at once`, largeReadParallel);
  /** @param {number} ms */
  const rate = (ms) => `${(mb / ms * 1000).toFixed(0)} MB/s`;
  console.log(`  throughput: native ${rate(nativeLarge)}, page ${rate(pageLarge)} ` +
              `(${(100 * nativeLarge / pageLarge).toFixed(0)} % of native), the browser's reading alone ` +
              `${rate(readLarge)} (${(100 * nativeLarge / readLarge).toFixed(0)} % of native), with ${READERS} workers ` +
              `${rate(readParallel)} (${(100 * nativeLarge / readParallel).toFixed(0)} % of native; the page ` +
              `${(100 * readParallel / pageLarge).toFixed(0)} % of it)\n`);
  console.log(`(g) an MP4 of one hour (${((await stat(hour)).size / 1e6).toFixed(0)} MB), from its index`);
  line('native ostrel-storage measure', hourNative);
  line('in the page', hourPage);
  console.log('');
  console.log('(h) the module in the page');
  console.log(`  first measurement (the one-hour MP4, the module compiled and started): ${first.ms.toFixed(1)} ms`);
  console.log(`  memory of the module after reading the ${mb.toFixed(0)} MB file: ${(memory / 1048576).toFixed(1)} MiB`);
} finally {
  await browser.close();
  await rm(scratch, { recursive: true, force: true });
}
