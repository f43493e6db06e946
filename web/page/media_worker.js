// @ts-check
// Runs inside the measuring Web Worker, which the page starts at its first measurement, made of
// the media module's JavaScript (which defines OstrelMediaModule) and this file after it, so
// that nothing is evaluated from text: the page's policy allows no eval. Takes the module's
// WebAssembly ({wasm}: gzipped base64 text, the bytes, or the module that an earlier worker
// compiled), then posts {loaded: true, cancelled: the reason of a cancelled measurement, compiled: the
// WebAssembly.Module, which the page keeps for the next worker}. Answers {id, files, request}
// (File objects, and the choices as JSON text) with {id, progress: part done} while it measures,
// then {id, json, memoryBytes} (the document of `ostrel-storage measure --format json`, and the
// size the module's memory grew to) or {id, error}.
//
// It reads the files it is given and nothing else: each through Blob.slice, a block at a time,
// with FileReaderSync, as the measurement asks for them (a few blocks ahead, by workers of its
// own, where it reads a file in order); never a file whole.
/* global OstrelMediaModule */
(function () {
  "use strict";

  /** @type {any} */
  let module = null;

  /** @type {(compiled: Promise<WebAssembly.Module>) => void} */
  let takeWasm = () => {};
  /** @type {Promise<WebAssembly.Module>} */
  const wasmCompiled = new Promise((resolve) => {
    takeWasm = resolve;
  });

  /**
   * @param {string} text
   * @returns {Uint8Array}
   */
  function fromBase64(text) {
    const binary = atob(text);
    const bytes = new Uint8Array(binary.length);
    for (let i = 0; i < binary.length; ++i) bytes[i] = binary.charCodeAt(i);
    return bytes;
  }

  /**
   * The WebAssembly compiled; gzipped text is inflated as a stream that the compiler reads as
   * it arrives.
   * @param {string | Uint8Array | ArrayBuffer | WebAssembly.Module} payload
   * @returns {Promise<WebAssembly.Module>}
   */
  async function compile(payload) {
    if (payload instanceof WebAssembly.Module) return payload;
    if (typeof payload !== "string") return WebAssembly.compile(payload);
    const inflated = new Blob([/** @type {BlobPart} */ (fromBase64(payload))])
      .stream()
      .pipeThrough(new DecompressionStream("gzip"));
    const response = new Response(inflated, { headers: { "Content-Type": "application/wasm" } });
    if (typeof WebAssembly.compileStreaming === "function") return WebAssembly.compileStreaming(response);
    return WebAssembly.compile(await response.arrayBuffer());
  }

  /** The longest block the module asks for (file_blocks.cpp): the only one read ahead. */
  const LONGEST_BLOCK = 8 * 1024 * 1024;
  /**
   * How many of them are read or held at a time (the one being measured among them), each by a
   * worker of its own: 56 MiB outside the module at most. The browser reads slices of one file
   * in parallel several times faster than one after the other (longer blocks, fewer of them at
   * once, read slower).
   */
  const BLOCKS_AHEAD = 7;

  /**
   * A reading worker: answers {serial, file, offset, length} with {serial, offset, bytes} (an
   * ArrayBuffer, handed over, or null when the browser cannot read the slice).
   */
  function readingWorker() {
    const reader = new FileReaderSync();
    self.onmessage = (event) => {
      const { serial, file, offset, length } = event.data;
      /** @type {ArrayBuffer | null} */
      let bytes = null;
      try {
        bytes = reader.readAsArrayBuffer(file.slice(offset, offset + length));
      } catch (e) {
        bytes = null;
      }
      self.postMessage({ serial, offset, bytes }, bytes ? [bytes] : []);
    };
  }

  /**
   * @typedef {{bytes?: ArrayBuffer | null, waiting?: (bytes: ArrayBuffer | null) => void}} Block
   * A block read ahead: its bytes once they have come, or the module's wait for them.
   */

  /**
   * The blocks of the files being measured, for the module's takeBlock: a read at once with
   * FileReaderSync, except for the longest blocks in order, which workers read ahead of the
   * measurement; the module waits for one that has not come yet. A read elsewhere drops
   * what was read ahead, so random reads (an index, a seek) cost what they cost without it.
   */
  class FileReads {
    constructor() {
      /** @type {File[]} */
      this.files = [];
      this.reader = new FileReaderSync();
      /** @type {Worker[]} */
      this.readers = [];
      /** The blocks asked for, by offset, of the file `file`; replies of an older serial are dropped. */
      /** @type {Map<number, Block>} */
      this.ahead = new Map();
      this.file = -1;
      this.serial = 0;
      /** Where the next block to ask for starts. */
      this.end = 0;
    }

    /** @param {File[]} files */
    start(files) {
      this.files = files;
      this.forget(-1);
    }

    /** Drops the blocks read ahead. @param {number} file */
    forget(file) {
      this.ahead.clear();
      this.file = file;
      this.serial += 1;
      this.end = 0;
    }

    /**
     * The module's takeBlock: copies the bytes from offset (up to length, fewer at the end) into
     * the module's memory at into, then calls done(count), or done(-1) when the browser cannot
     * read them.
     * @param {any} module @param {number} file @param {number} offset @param {number} length
     * @param {number} into @param {(count: number) => void} done
     */
    take(module, file, offset, length, into, done) {
      /** @param {ArrayBuffer | null} bytes */
      const give = (bytes) => {
        if (!bytes) return done(-1);
        const count = Math.min(bytes.byteLength, length);
        module.HEAPU8.set(new Uint8Array(bytes, 0, count), into);
        done(count);
      };
      const block = file === this.file && length === LONGEST_BLOCK ? this.ahead.get(offset) : undefined;
      if (block) {
        this.readAhead(offset);
        if (!("bytes" in block)) {
          block.waiting = give;  // arrived() gives it
          return;
        }
        this.ahead.delete(offset);
        give(block.bytes ?? null);
        return;
      }
      this.forget(file);
      // From a block half the longest on, the module's next ones in order are the longest: they
      // are asked for first, so that the workers read them while this one is read here.
      if (length * 2 >= LONGEST_BLOCK) {
        this.end = offset + length;
        this.readAhead(offset);
      }
      give(this.readNow(file, offset, length));
    }

    /** @param {number} file @param {number} offset @param {number} length */
    readNow(file, offset, length) {
      try {
        return this.reader.readAsArrayBuffer(this.files[file].slice(offset, offset + length));
      } catch (e) {
        return null;
      }
    }

    /** Asks for the blocks of the window that starts at `from`. @param {number} from */
    readAhead(from) {
      const limit = Math.min(this.files[this.file].size, from + BLOCKS_AHEAD * LONGEST_BLOCK);
      if (this.end >= limit || !this.startReaders()) return;
      for (; this.end < limit; this.end += LONGEST_BLOCK) {
        this.ahead.set(this.end, {});
        // Each reader has one block of the window: they follow each other round.
        const reader = this.readers[this.end / LONGEST_BLOCK % this.readers.length | 0];
        reader.postMessage({ serial: this.serial, file: this.files[this.file], offset: this.end, length: LONGEST_BLOCK });
      }
    }

    /** The reading workers, started at the first block read ahead; false where a worker cannot start one. */
    startReaders() {
      if (this.readers.length > 0) return true;
      if (typeof Worker !== "function") return false;
      // The URL stays: a worker loads its script after its constructor has returned.
      const url = URL.createObjectURL(new Blob([`(${readingWorker})();`], { type: "text/javascript" }));
      try {
        for (let i = 0; i < BLOCKS_AHEAD; ++i) {
          const worker = new Worker(url, { name: "ostrel-media-reader" });
          worker.onmessage = (event) => this.arrived(event.data);
          worker.onerror = () => this.readersFailed();
          this.readers.push(worker);
        }
      } catch (e) {
        this.readersFailed();
      }
      return this.readers.length > 0;
    }

    /** A reading worker that did not start: what the module waits for is read here, and all from now on. */
    readersFailed() {
      this.readers.forEach((worker) => worker.terminate());
      this.readers = [];
      this.startReaders = () => false;
      const owed = [...this.ahead];
      this.forget(this.file);
      for (const [offset, block] of owed) {
        if (block.waiting) block.waiting(this.readNow(this.file, offset, LONGEST_BLOCK));
      }
    }

    /** @param {{serial: number, offset: number, bytes: ArrayBuffer | null}} reply */
    arrived(reply) {
      const block = reply.serial === this.serial ? this.ahead.get(reply.offset) : undefined;
      if (!block) return;
      if (!block.waiting) {
        block.bytes = reply.bytes;
        return;
      }
      this.ahead.delete(reply.offset);
      block.waiting(reply.bytes);
    }
  }

  const reads = new FileReads();

  /**
   * A file as the module sees it: its name, its size and whether the browser can read it at all
   * (a file removed since it was chosen has the size 0).
   * @param {File} file
   */
  function moduleFile(file) {
    let readable = true;
    try {
      // Whole where it seems empty: a slice of nothing would not look at the file.
      reads.reader.readAsArrayBuffer(file.size > 0 ? file.slice(0, 1) : file);
    } catch (e) {
      readable = false;
    }
    return { name: file.name, size: file.size, readable };
  }

  const ready = (async () => {
    const compiled = await wasmCompiled;
    /** @type {(error: any) => void} */
    let failed = () => {};
    const failure = new Promise((_, reject) => {
      failed = reject;
    });
    module = await Promise.race([
      /** @type {any} */ (self).OstrelMediaModule({
        /**
         * @param {number} file @param {number} offset @param {number} length @param {number} into
         * @param {(count: number) => void} done
         */
        takeBlock(file, offset, length, into, done) {
          reads.take(module, file, offset, length, into, done);
        },
        /**
         * @param {WebAssembly.Imports} imports
         * @param {(instance: WebAssembly.Instance, module: WebAssembly.Module) => void} receive
         */
        instantiateWasm(imports, receive) {
          WebAssembly.instantiate(compiled, imports).then((instance) => receive(instance, compiled), failed);
          return {};
        },
      }),
      failure,
    ]);
    // A build whose FFmpeg was configured without a format of the allow-list says so at once.
    const problem = module.formatsProblem();
    if (problem) throw new Error(problem);
    return compiled;
  })();

  /**
   * @param {{id: number, files: File[], request?: string}} message
   */
  async function handle(message) {
    const { id } = message;
    try {
      await ready;
      const chosen = Array.from(message.files || []);
      reads.start(chosen);
      /** @param {number} done */
      const progress = (done) => {
        self.postMessage({ id, progress: done });
        return true;
      };
      module.measuring = { files: chosen.map(moduleFile), progress };
      const json = await module.ccall("ostrel_measure", "string", ["string"], [message.request || "{}"], {
        async: true,
      });
      self.postMessage({ id, json, memoryBytes: module.HEAPU8.length });
    } catch (e) {
      self.postMessage({ id, error: e instanceof Error ? e.message || String(e) : String(e) });
    }
  }

  // One measurement at a time, in the order they came.
  /** @type {Promise<void>} */
  let queue = Promise.resolve();
  self.onmessage = (event) => {
    const message = event.data;
    if (message && "wasm" in message) takeWasm(compile(message.wasm));
    if (!message || typeof message.id !== "number") return;
    queue = queue.then(() => handle(message));
  };

  ready.then(
    (compiled) => self.postMessage({ loaded: true, cancelled: module.cancelledReason(), compiled }),
    (e) => self.postMessage({ loaded: false, error: String(e && e.message ? e.message : e) }),
  );
})();
