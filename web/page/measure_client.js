// @ts-check
// The page's side of the measuring worker (media_worker.js, which holds the media module). The
// worker is started at the first measurement, not with the page, so that the page starts as
// fast without it: from the page's blocks #ostrel-media-worker, #ostrel-media-wasm and
// #ostrel-media-module, or from the files beside the page when it runs from its sources.
//
// measureRecordings(files, request, onProgress) → {done, cancel}: done is a promise of the
// document of `ostrel-storage measure --format json` for the File objects (request: {hours,
// videoStream, frameRate}). Cancel ends the worker at once (a worker that is measuring hears no
// message, and a page opened from file:// has no memory shared with it to raise a flag in): done
// is rejected with the module's reason (error.cancelled is true), other measurements waiting go
// to a new worker, which gets the module compiled by the first. A module that could not start
// (error.notStarted) or stopped inside (error.stopped) gives the browser's own message, if any:
// the page says it in the planner's words (texts().measuring).
(function () {
  "use strict";

  /**
   * @typedef {{id: number, files: File[], request: string, onProgress: (done: number) => void,
   *            resolve: (document: any) => void, reject: (error: Error) => void}} Pending
   */

  /**
   * The text of an inlined part of the page, or the file beside it when the page is run from
   * its sources.
   * @param {string} id
   * @param {string} file
   * @returns {Promise<string>}
   */
  async function partText(id, file) {
    const element = document.getElementById(id);
    if (element && element.textContent) return element.textContent;
    const response = await fetch(file);
    if (!response.ok) throw new Error("cannot read " + file);
    return response.text();
  }

  /** @returns {Promise<string | ArrayBuffer>} the WebAssembly, as the page holds it */
  async function wasmPayload() {
    const element = document.getElementById("ostrel-media-wasm");
    if (element && element.textContent) return element.textContent;
    const response = await fetch("ostrel-media.wasm");
    if (!response.ok) throw new Error("cannot read ostrel-media.wasm");
    return response.arrayBuffer();
  }

  class MeasureClient {
    constructor() {
      /** @type {Worker | null} */
      this.worker = null;
      /** @type {Promise<void> | null} */
      this.started = null;
      /** @type {WebAssembly.Module | null} */
      this.compiled = null;
      this.cancelledReason = "";
      this.nextId = 1;
      /** @type {Map<number, Pending>} */
      this.pending = new Map();
    }

    /** @returns {Promise<void>} a worker with the module started */
    start() {
      if (!this.started) this.started = this.startWorker();
      return this.started;
    }

    async startWorker() {
      const [workerText, moduleText] = await Promise.all([
        partText("ostrel-media-worker", "media_worker.js"),
        partText("ostrel-media-module", "ostrel-media.js"),
      ]);
      const url = URL.createObjectURL(new Blob([moduleText, "\n", workerText], { type: "text/javascript" }));
      const worker = new Worker(url, { name: "ostrel-media" });
      this.worker = worker;
      try {
        await new Promise((resolve, reject) => {
          worker.onmessage = (event) => {
            const data = event.data || {};
            if (data.loaded) {
              this.compiled = data.compiled;
              this.cancelledReason = data.cancelled;
              // Compiled once: the page's copy of the WebAssembly text is no longer needed.
              document.getElementById("ostrel-media-wasm")?.remove();
              resolve(undefined);
            } else if ("loaded" in data) {
              reject(Object.assign(new Error(data.error || ""), { notStarted: true }));
            }
          };
          worker.onerror = (event) => reject(Object.assign(new Error(event.message || ""), { notStarted: true }));
          (this.compiled ? Promise.resolve(this.compiled) : wasmPayload()).then(
            (wasm) => worker.postMessage({ wasm }),
            reject,
          );
        });
      } catch (error) {
        worker.terminate();
        this.worker = null;
        this.started = null;
        throw error;
      } finally {
        URL.revokeObjectURL(url);
      }
      worker.onmessage = (event) => this.receive(event.data);
      worker.onerror = (event) => this.fail(Object.assign(new Error(event.message || ""), { stopped: true }));
    }

    /** @param {any} data */
    receive(data) {
      const call = data ? this.pending.get(data.id) : undefined;
      if (!call) return;
      if (typeof data.progress === "number") {
        call.onProgress(data.progress);
        return;
      }
      this.pending.delete(call.id);
      if ("error" in data) {
        call.reject(new Error(data.error));
        // A module that failed inside is not asked again: the others waiting go to a new one.
        this.restart();
        return;
      }
      const document = JSON.parse(data.json);
      if (typeof document.problem === "string") call.reject(new Error(document.problem));
      else call.resolve(Object.assign(document, { memoryBytes: data.memoryBytes }));
    }

    /** @param {Error} error */
    fail(error) {
      for (const call of this.pending.values()) call.reject(error);
      this.pending.clear();
      this.stopWorker();
    }

    stopWorker() {
      if (this.worker) this.worker.terminate();
      this.worker = null;
      this.started = null;
    }

    /** @param {Pending} call */
    post(call) {
      this.start().then(
        () => {
          if (this.pending.get(call.id) === call && this.worker)
            this.worker.postMessage({ id: call.id, files: call.files, request: call.request });
        },
        (error) => {
          this.pending.delete(call.id);
          call.reject(error);
        },
      );
    }

    /**
     * @param {ArrayLike<File>} files
     * @param {{hours?: number[], videoStream?: number, frameRate?: number}} [request]
     * @param {(done: number) => void} [onProgress]
     * @returns {{done: Promise<any>, cancel: () => void}}
     */
    measure(files, request, onProgress) {
      const id = this.nextId++;
      /** @type {Pending | null} */
      let call = null;
      const done = new Promise((resolve, reject) => {
        call = { id, files: Array.from(files), request: JSON.stringify(request || {}),
                 onProgress: onProgress || (() => {}), resolve, reject };
      });
      const pending = /** @type {Pending} */ (/** @type {unknown} */ (call));
      this.pending.set(id, pending);
      this.post(pending);
      return { done, cancel: () => this.cancel(pending) };
    }

    /** @param {Pending} call */
    cancel(call) {
      if (this.pending.get(call.id) !== call) return;
      this.pending.delete(call.id);
      const error = Object.assign(new Error(this.cancelledReason), { cancelled: true });
      call.reject(error);
      // The worker is busy with the first of its measurements: only ending it stops that one.
      this.restart();
    }

    /** Ends the worker and gives the measurements still waiting to a new one. */
    restart() {
      const waiting = [...this.pending.values()];
      this.stopWorker();
      for (const other of waiting) this.post(other);
    }
  }

  const client = new MeasureClient();
  const ns = /** @type {any} */ (window).Ostrel || ((/** @type {any} */ (window)).Ostrel = {});
  /**
   * @param {ArrayLike<File>} files
   * @param {{hours?: number[], videoStream?: number, frameRate?: number}} [request]
   * @param {(done: number) => void} [onProgress]
   */
  ns.measureRecordings = (files, request, onProgress) => client.measure(files, request, onProgress);
  /** The reason a cancelled measurement gives, once the module has started. */
  ns.measureCancelledReason = () => client.cancelledReason;
  // For the browser tests: the document of the files' measurement.
  /** @type {any} */ (window).ostrelMeasure = (/** @type {ArrayLike<File>} */ files, /** @type {any} */ request) =>
    client.measure(files, request).done;
})();
