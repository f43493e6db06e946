// @ts-check
// The page's side of the worker that holds the planner: starts it from worker.js (a Blob URL,
// so that the page works from file:// too), hands it the module's WebAssembly and JavaScript,
// and turns calls into promises.
(function () {
  "use strict";

  // The shapes of the module's answers are declared in web/bindings/ostrel-module.d.ts.

  /**
   * The text of an inlined part of the page, or the file beside it when the page is run from
   * its sources.
   * @param {string} id
   * @param {string} file
   * @returns {Promise<string>}
   */
  async function partText(id, file) {
    const element = document.getElementById(id);
    // The assembler wrote "</script" as "<\/script", which means the same in JavaScript.
    if (element && element.textContent) return element.textContent;
    const response = await fetch(file);
    if (!response.ok) throw new Error("cannot read " + file);
    return response.text();
  }

  /**
   * A JSON answer of the module; a text that is not JSON after all as it is.
   * @param {string} text
   */
  function parsedAnswer(text) {
    try {
      return JSON.parse(text);
    } catch (e) {
      return text;
    }
  }

  /** @implements {PlannerClient} */
  class WorkerClient {
    /** @param {Worker} worker */
    constructor(worker) {
      this.worker = worker;
      this.nextId = 1;
      /** @type {Map<number, {resolve: (v: any) => void, reject: (e: Error) => void, method: string}>} */
      this.pending = new Map();
      /** @type {((text: string) => void)[]} */
      this.progressListeners = [];
      /** The worker's first answers. @type {PlannerClient["start"]} */
      this.start = null;
      /** @type {Promise<void>} */
      this.loaded = new Promise((resolve, reject) => {
        this.resolveLoaded = resolve;
        this.rejectLoaded = reject;
      });
      worker.onmessage = (event) => this.receive(event.data);
      worker.onerror = (event) => {
        const error = new Error(event.message || "the planner stopped");
        if (this.rejectLoaded) this.rejectLoaded(error);
        for (const call of this.pending.values()) call.reject(error);
        this.pending.clear();
      };
    }

    /**
     * Calls a method of the planner: what it answers, as ostrel-module.d.ts declares.
     * @template {PlannerMethod} M
     * @param {M} method
     * @param {Parameters<PlannerCalls[M]>} args
     * @returns {Promise<ReturnType<PlannerCalls[M]>>}
     */
    call(method, ...args) {
      const id = this.nextId++;
      return new Promise((resolve, reject) => {
        this.pending.set(id, { resolve, reject, method });
        this.worker.postMessage({ id, method, args });
      });
    }

    /** @param {(text: string) => void} listener */
    onProgress(listener) {
      this.progressListeners.push(listener);
    }

    /** @param {any} data */
    receive(data) {
      if (!data) return;
      if (typeof data.progress === "string") {
        for (const listener of this.progressListeners) listener(data.progress);
        return;
      }
      if ("loaded" in data) {
        if (data.loaded) {
          const start = data.start || {};
          this.start = {
            vocabularies: parsedAnswer(start.vocabularies),
            view: parsedAnswer(start.view),
            texts: parsedAnswer(start.texts),
            emptyCopy: start.emptyCopy,
          };
          if (this.resolveLoaded) this.resolveLoaded();
        } else if (this.rejectLoaded) {
          this.rejectLoaded(new Error(data.error || "the planner could not start"));
        }
        return;
      }
      const call = this.pending.get(data.id);
      if (!call) return;
      this.pending.delete(data.id);
      if ("error" in data) call.reject(new Error(call.method + ": " + data.error));
      else if ("json" in data) call.resolve(parsedAnswer(data.json));
      else call.resolve(data.result);
    }
  }

  /**
   * Starts the worker from worker.js and gives it the module (the WebAssembly and its
   * JavaScript): the page's blocks where the page holds them, else the files beside it.
   * @returns {Promise<WorkerClient>}
   */
  async function startPlanner() {
    // The assembled page started the worker before it read anything else.
    const started = /** @type {any} */ (window).ostrelStartedWorker;
    if (started && started.worker) {
      /** @type {any} */ (window).ostrelStartedWorker = null;
      const client = new WorkerClient(started.worker);
      for (const event of started.errors) client.worker.onerror?.(event);
      for (const event of started.messages) client.receive(event.data);
      await client.loaded;
      URL.revokeObjectURL(started.url);
      return client;
    }
    const [moduleText, workerText] = await Promise.all([
      partText("ostrel-module", "ostrel-module.js"),
      partText("ostrel-worker", "worker.js"),
    ]);
    // The worker is the module's JavaScript with worker.js after it: nothing is evaluated from text.
    const url = URL.createObjectURL(new Blob([moduleText, "\n", workerText], { type: "text/javascript" }));
    const worker = new Worker(url, { name: "ostrel-planner" });
    const client = new WorkerClient(worker);
    const wasmBlock = document.getElementById("ostrel-wasm");
    if (wasmBlock && wasmBlock.textContent) {
      worker.postMessage({ wasm: wasmBlock.textContent });
    } else {
      const wasm = await fetch("ostrel-module.wasm");
      if (!wasm.ok) throw new Error("cannot read ostrel-module.wasm");
      const wasmBytes = await wasm.arrayBuffer();
      worker.postMessage({ wasm: wasmBytes }, [wasmBytes]);
    }
    await client.loaded;
    URL.revokeObjectURL(url);
    return client;
  }

  /**
   * The font that the page carries for the report, as bytes; null when it has none.
   * @returns {{bytes: Uint8Array, name: string} | null}
   */
  function inlinedFont() {
    const element = document.getElementById("ostrel-font");
    const text = element && element.textContent ? element.textContent.replace(/\s+/g, "") : "";
    if (!element || !text) return null;
    const binary = atob(text);
    const bytes = new Uint8Array(binary.length);
    for (let i = 0; i < binary.length; ++i) bytes[i] = binary.charCodeAt(i);
    return { bytes, name: element.dataset.name || "DejaVu Sans" };
  }

  const ns = /** @type {any} */ (window).Ostrel || ((/** @type {any} */ (window)).Ostrel = {});
  ns.PlannerClient = WorkerClient;
  ns.startPlanner = startPlanner;
  ns.inlinedFont = inlinedFont;
})();
