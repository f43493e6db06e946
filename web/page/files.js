// @ts-check
// Files: Load Configuration (file picker, file input or a file dropped on the page), Save
// (back to the opened file where the browser allows it, else a download; a plan without a
// file goes to Save As), Save As (the save picker where the browser has one), Export CSV,
// Print (the PDF report made in the worker, downloaded), and a font for other scripts.
(function () {
  "use strict";

  const ns = /** @type {any} */ (window).Ostrel || ((/** @type {any} */ (window)).Ostrel = {});

  /**
   * The pickers' kind of file, named by the module.
   * @param {PlannerTexts} texts
   */
  function xmlTypes(texts) {
    return [{ description: texts.configurationFiles, accept: { "text/xml": [".xml"] } }];
  }

  /**
   * Bytes or text handed to the user as a download.
   * @param {Uint8Array | string} data
   * @param {string} name
   * @param {string} type
   */
  function download(data, name, type) {
    const blob = new Blob([/** @type {BlobPart} */ (data)], { type });
    const url = URL.createObjectURL(blob);
    const link = document.createElement("a");
    link.href = url;
    link.download = name;
    link.rel = "noopener";
    link.style.display = "none";
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(url), 60000);
  }

  /** @param {any} error */
  function isAbort(error) {
    return error && (error.name === "AbortError" || error.name === "NotAllowedError" && /cancel/i.test(error.message));
  }

  /**
   * @param {any} handle a FileSystemFileHandle
   * @param {Uint8Array} bytes
   * @param {PlannerTexts} texts
   */
  async function writeToHandle(handle, bytes, texts) {
    if (typeof handle.queryPermission === "function") {
      let permission = await handle.queryPermission({ mode: "readwrite" });
      if (permission !== "granted" && typeof handle.requestPermission === "function") {
        permission = await handle.requestPermission({ mode: "readwrite" });
      }
      if (permission !== "granted") throw new DOMException(texts.writeNotAllowed, "NotAllowedError");
    }
    const writable = await handle.createWritable();
    try {
      await writable.write(bytes);
      await writable.close();
    } catch (error) {
      try {
        await writable.abort();
      } catch (e) {
        /* already closed */
      }
      throw error;
    }
  }

  class Files {
    /** @param {any} app */
    constructor(app) {
      this.app = app;
      /**
       * The handles the browser gave for the files opened or saved as, by the file name the plan
       * then carries: Undo of an Open brings the plan before it back with its own name, and Save
       * must write that plan to its own file, never to the one opened after it; null where two
       * files of that name were opened, so that Save asks.
       * @type {Map<string, any>}
       */
      this.handles = new Map();
      /** The plan's file that the browser last refused to write ("" for none). */
      this.refusedName = "";
      this.openInput = /** @type {HTMLInputElement} */ (document.getElementById("open-file"));
      this.fontInput = /** @type {HTMLInputElement} */ (document.getElementById("font-file"));
      this.fontStatus = /** @type {HTMLElement} */ (document.getElementById("font-status"));
      this.dropZone = /** @type {HTMLElement} */ (document.getElementById("drop-zone"));
      /** Set when the user already settled unsaved work before the input's file choice. */
      this.settledForInput = false;
      this.openInput.addEventListener("change", () => this.onOpenInput());
      this.fontInput.addEventListener("change", () => this.onFontInput());
      this.watchDrops();
    }

    /**
     * Unsaved work is saved, dropped, or the command is given up (the module's question).
     * @param {"loading" | "newPlan"} beforeWhat
     * @returns {Promise<boolean>} whether to go on
     */
    async settleUnsavedWork(beforeWhat) {
      const asked = await this.app.call("unsavedWorkQuestion", beforeWhat);
      if (!asked.question) return true;
      const choice = await ns.messages.askSaveChanges(asked.question);
      if (choice === "save") return this.save();
      return choice === "discard";
    }

    // Load Configuration

    // Run as a command (the button, Ctrl+O), which already holds the page for it.
    async open() {
      if (!(await this.settleUnsavedWork("loading"))) return;
      const picker = /** @type {any} */ (window).showOpenFilePicker;
      if (typeof picker === "function") {
        let handles;
        try {
          handles = await picker.call(window, { types: xmlTypes(this.app.texts), multiple: false });
        } catch (error) {
          if (isAbort(error)) return;
          // No picker after all (for example without a user gesture): the file input.
          this.chooseWithInput(true);
          return;
        }
        if (!handles || !handles.length) return;
        const file = await handles[0].getFile();
        await this.openFile(file, handles[0]);
        return;
      }
      this.chooseWithInput(true);
    }

    /** @param {boolean} settled */
    chooseWithInput(settled) {
      this.settledForInput = settled;
      this.openInput.value = "";
      this.openInput.click();
    }

    async onOpenInput() {
      const file = this.openInput.files && this.openInput.files[0];
      const settled = this.settledForInput;
      this.settledForInput = false;
      if (!file) return;
      this.openInput.value = "";
      if (!settled && !(await this.settleUnsavedWork("loading"))) return;
      await this.openFile(file, null);
    }

    /**
     * @param {File} file
     * @param {any} handle
     */
    async openFile(file, handle) {
      // A file too large for a plan is refused before it is read, as the native program does.
      const allowed = await this.app.call("checkFileSize", file.size, file.name);
      if (!allowed.ok) {
        await ns.messages.showAll(allowed.messages);
        return false;
      }
      // The file itself goes to the worker, which reads it a piece at a time.
      return this.openBytes(file, file.name, handle);
    }

    /**
     * Gives a file's bytes to the planner; a refused file leaves the plan as it was.
     * @param {Uint8Array | Blob} bytes
     * @param {string} name "" for the copy of an untitled plan
     * @param {any} handle
     * @param {{restoring?: boolean}} [options] restoring: the copy of unsaved work, which the
     *     module keeps unsaved
     */
    async openBytes(bytes, name, handle, options = {}) {
      const result = await this.app.call(options.restoring ? "restore" : "open", bytes, name);
      if (!result.ok) {
        await ns.messages.showAll(result.messages);
        return false;
      }
      const opened = String(result.view && result.view.fileName ? result.view.fileName : name);
      if (handle) await this.rememberOpened(opened, handle);
      else this.handles.delete(opened);
      this.app.history.opened(!!options.restoring);
      this.app.history.lastCopyBytes = bytes instanceof Blob ? bytes.size : bytes.length;
      this.app.list.selected = new Set();
      this.app.list.current = -1;
      await this.app.show(result.view, !!options.restoring);
      this.app.list.selectOnly(0);
      // The values outside their ranges, after the plan is shown.
      await ns.messages.showAll(result.messages);
      return true;
    }

    watchDrops() {
      let depth = 0;
      /** @param {DragEvent} event */
      const hasFiles = (event) => !!event.dataTransfer && [...event.dataTransfer.types].includes("Files");
      window.addEventListener("dragenter", (event) => {
        if (!hasFiles(event)) return;
        event.preventDefault();
        depth++;
        this.dropZone.hidden = false;
      });
      window.addEventListener("dragover", (event) => {
        if (!hasFiles(event)) return;
        event.preventDefault();
        if (event.dataTransfer) event.dataTransfer.dropEffect = this.app.idle() ? "copy" : "none";
      });
      window.addEventListener("dragleave", (event) => {
        if (!hasFiles(event)) return;
        depth = Math.max(0, depth - 1);
        if (depth === 0) this.dropZone.hidden = true;
      });
      window.addEventListener("drop", (event) => {
        if (!hasFiles(event)) return;
        event.preventDefault();
        depth = 0;
        this.dropZone.hidden = true;
        this.onDrop(event);
      });
    }

    /** @param {DragEvent} event */
    async onDrop(event) {
      const transfer = event.dataTransfer;
      if (!transfer || !this.app.idle()) return;
      // One file only, as the desktop takes it.
      const items = [...transfer.items].filter((item) => item.kind === "file");
      if (items.length !== 1) return;
      const item = /** @type {any} */ (items[0]);
      const file = item.getAsFile();
      /** @type {Promise<any>} */
      const handlePromise =
        typeof item.getAsFileSystemHandle === "function" ? item.getAsFileSystemHandle().catch(() => null) : Promise.resolve(null);
      if (!file) return;
      // Questions wait until the drag has ended.
      await new Promise((resolve) => setTimeout(resolve, 0));
      const handle = await handlePromise;
      if (!(await this.settleUnsavedWork("loading"))) return;
      await this.openFile(file, handle && handle.kind === "file" ? handle : null);
    }

    // Save

    /** @returns {Promise<{bytes: Uint8Array} | null>} the plan's bytes, or null after the refusal */
    async planBytes() {
      const result = await this.app.call("save");
      if (!result.ok || !result.bytes) {
        await ns.messages.showAll(result.messages);
        return null;
      }
      return { bytes: result.bytes };
    }

    /**
     * Two different files of one name opened in a row: a plan that Undo brings back by that
     * name could be either's, so its Save asks (null) rather than write to the wrong one.
     * @param {string} name
     * @param {any} handle
     */
    async rememberOpened(name, handle) {
      const known = this.handles.get(name);
      let same = !known;
      if (known && typeof known.isSameEntry === "function") {
        try {
          same = await known.isSameEntry(handle);
        } catch (error) {
          same = false;
        }
      }
      this.handles.set(name, same ? handle : null);
    }

    /** @returns {Promise<boolean>} whether the plan reached the user's file */
    async save() {
      // A plan that has no file yet asks for one, as Save As does.
      const name = this.app.view && this.app.view.fileName ? String(this.app.view.fileName) : "";
      if (!name) return this.saveAs();
      const saved = await this.planBytes();
      if (!saved) return false;
      const handle = this.handles.get(name);
      if (handle === null) return this.saveAs();
      if (handle) {
        try {
          await writeToHandle(handle, saved.bytes, this.app.texts);
          return this.saved(handle.name || name);
        } catch (error) {
          if (isAbort(error)) return false;
          this.refusedName = name;
          await this.saveFailed(error);
          return false;
        }
      }
      download(saved.bytes, name, "application/xml");
      return this.saved(name);
    }

    /** @returns {Promise<boolean>} */
    async saveAs() {
      const saved = await this.planBytes();
      if (!saved) return false;
      const own = this.app.view && this.app.view.fileName ? String(this.app.view.fileName) : "";
      // After the browser refused the plan's own file, another name.
      const proposed = await this.app.call("proposedFileName", own !== "" && own === this.refusedName);
      const picker = /** @type {any} */ (window).showSaveFilePicker;
      if (typeof picker === "function") {
        let handle = null;
        try {
          handle = await picker.call(window, { suggestedName: proposed, types: xmlTypes(this.app.texts) });
        } catch (error) {
          if (isAbort(error)) return false;
          handle = null; // no picker without a gesture: a download
        }
        if (handle) {
          try {
            await writeToHandle(handle, saved.bytes, this.app.texts);
          } catch (error) {
            await this.saveFailed(error);
            return false;
          }
          this.handles.set(handle.name || proposed, handle);
          return this.saved(handle.name || proposed);
        }
      }
      download(saved.bytes, proposed, "application/xml");
      // The file downloaded is not the one a handle of that name writes to.
      this.handles.delete(proposed);
      return this.saved(proposed);
    }

    /** @param {any} error why the browser did not write the file */
    async saveFailed(error) {
      const reason = String(error && error.message ? error.message : error);
      await ns.messages.inform(ns.messages.programTitle(), this.app.texts.saveFailed + "\n" + reason);
    }

    /**
     * @param {string} name
     * @returns {Promise<boolean>}
     */
    async saved(name) {
      this.refusedName = "";
      await this.app.call("markSaved", name);
      this.app.history.saved();
      await this.app.refresh();
      return true;
    }

    // Export CSV

    async exportCsv() {
      const result = await this.app.call("exportCsv");
      if (!result.ok || !result.bytes) {
        await ns.messages.showAll(result.messages);
        return;
      }
      download(result.bytes, this.app.texts.csvFileName, "text/csv;charset=utf-8");
    }

    // Print

    async print() {
      await this.app.givePageFont();
      const missing = await this.app.call("reportCharactersMissing");
      if (missing) await ns.messages.inform(ns.messages.programTitle(), missing);
      const result = await this.app.call("report");
      if (!result.ok || !result.pdf) {
        await ns.messages.showAll(result.messages);
        return;
      }
      download(result.pdf, result.fileName, "application/pdf");
      if (result.namesNotShown && result.namesNotShown !== missing) {
        await ns.messages.inform(ns.messages.programTitle(), result.namesNotShown);
      }
    }

    // Font for other scripts

    async onFontInput() {
      const file = this.fontInput.files && this.fontInput.files[0];
      if (!file) return;
      const bytes = new Uint8Array(await file.arrayBuffer());
      const name = file.name.replace(/\.[^.]*$/, "");
      this.fontInput.value = "";
      await this.app.givePageFont();
      const outcome = await this.app.call("addFont", bytes, file.name);
      this.fontStatus.textContent = outcome.ok ? name : name + " \u2717";
      this.fontStatus.title = outcome.tip || "";
      await ns.messages.showAll(outcome.messages);
    }
  }

  ns.Files = Files;
  ns.download = download;
})();
