// @ts-check
// Undo and redo (buttons and keys), the warning before leaving unsaved work, and the copy of
// unsaved work kept in this browser's localStorage, offered back on the next visit.
(function () {
  "use strict";

  const ns = /** @type {any} */ (window).Ostrel || ((/** @type {any} */ (window)).Ostrel = {});

  /** The one localStorage key of the copy of unsaved work. */
  const STORAGE_KEY = "ostrel-planner.unsaved";
  /** A plan file up to this size is copied before the page shows the change. */
  const QUICK_COPY_BYTES = 256 * 1024;
  const LARGE_COPY_DELAY_MS = 600;

  /** @param {string} text */
  function fromBase64(text) {
    const binary = atob(text);
    const bytes = new Uint8Array(binary.length);
    for (let i = 0; i < binary.length; ++i) bytes[i] = binary.charCodeAt(i);
    return bytes;
  }

  /**
   * Whether keys go to a text the browser edits itself (its own undo applies there).
   * @param {EventTarget | null} target
   */
  function isTyping(target) {
    if (target instanceof HTMLTextAreaElement) return true;
    if (!(target instanceof HTMLInputElement)) return false;
    return ["text", "search", "number", "email", "url", "tel", "password", ""].includes(target.type);
  }

  class History {
    /** @param {any} app */
    constructor(app) {
      this.app = app;
      this.undoButton = /** @type {HTMLButtonElement} */ (document.getElementById("undo"));
      this.redoButton = /** @type {HTMLButtonElement} */ (document.getElementById("redo"));
      /** The size of the last copy: a large plan's copy waits until the changes pause. */
      this.lastCopyBytes = 0;
      /** @type {number | undefined} */
      this.timer = undefined;
      /** The empty plan's bytes as base64, or "" when the empty plan cannot be saved. */
      this.emptyPlan = "";
      this.undoButton.addEventListener("click", () => this.undo());
      this.redoButton.addEventListener("click", () => this.redo());
      document.addEventListener("keydown", (event) => this.onKeyDown(event));
      window.addEventListener("beforeunload", (event) => {
        if (!this.app.hasUnsavedWork()) return;
        event.preventDefault();
        event.returnValue = "";
      });
    }

    async undo() {
      if (!this.app.idle()) return;
      const changed = await this.app.call("undo");
      await this.app.refresh(!!changed);
    }

    async redo() {
      if (!this.app.idle()) return;
      const changed = await this.app.call("redo");
      await this.app.refresh(!!changed);
    }

    /** @param {KeyboardEvent} event */
    onKeyDown(event) {
      if (!(event.ctrlKey || event.metaKey) || event.altKey) return;
      const key = event.key.toLowerCase();
      if (key !== "z" && key !== "y") return;
      if (isTyping(event.target) || this.app.modalOpen()) return;
      event.preventDefault();
      if (key === "y" || event.shiftKey) this.redo();
      else this.undo();
    }

    /** @param {any} view */
    draw(view) {
      this.undoButton.disabled = !view.canUndo;
      this.redoButton.disabled = !view.canRedo;
    }

    // The copy of unsaved work

    /**
     * Remembers what the empty plan saves as, to tell a copy of real work from it.
     * @param {{ok: boolean, data?: string} | null | undefined} copy the worker's saveCopy() of it
     */
    learnEmptyPlan(copy) {
      this.emptyPlan = copy && copy.ok && copy.data ? copy.data : "";
    }

    /** Whether the plan is small enough for its copy to be kept before the page redraws. */
    copyIsQuick() {
      return this.lastCopyBytes < QUICK_COPY_BYTES && this.timer === undefined;
    }

    /** The copy of a large plan: when the changes pause. */
    keepSoon() {
      clearTimeout(this.timer);
      this.timer = window.setTimeout(async () => {
        let copy = null;
        try {
          copy = await this.app.call("saveCopy");
        } catch (e) {
          copy = null;
        }
        this.timer = undefined;
        this.keep(this.app.view, copy);
      }, LARGE_COPY_DELAY_MS);
    }

    /**
     * After every change of the plan: a copy of it, when it holds work that is not saved.
     * @param {any} view the view after the change
     * @param {{ok: boolean, data?: string, size?: number} | null} copy the worker's saveCopy()
     */
    keep(view, copy) {
      if (!view || !view.modified) {
        this.forget();
        return;
      }
      if (!copy || !copy.ok || !copy.data) {
        // Nothing that a file could hold: no copy either.
        this.forget();
        return;
      }
      this.lastCopyBytes = copy.size || copy.data.length;
      const kept = {
        fileName: view.fileName || "",
        data: copy.data,
        keptAt: new Date().toISOString(),
      };
      try {
        localStorage.setItem(STORAGE_KEY, JSON.stringify(kept));
      } catch (e) {
        console.warn("The copy of unsaved work does not fit in this browser's storage.", e);
      }
    }

    forget() {
      clearTimeout(this.timer);
      this.timer = undefined;
      try {
        localStorage.removeItem(STORAGE_KEY);
      } catch (e) {
        /* storage not available */
      }
    }

    /** The plan reached the user's file. */
    saved() {
      this.forget();
    }

    /**
     * A file was loaded, or the copy restored.
     * @param {boolean} restoring
     */
    opened(restoring) {
      if (!restoring) this.forget();
    }

    /** @returns {{fileName: string, data: string, keptAt: string} | null} */
    storedCopy() {
      try {
        const text = localStorage.getItem(STORAGE_KEY);
        if (!text) return null;
        const copy = JSON.parse(text);
        if (!copy || typeof copy.data !== "string" || !copy.data) return null;
        return copy;
      } catch (e) {
        return null;
      }
    }

    /** On load: the copy of unsaved work, when there is one, is offered back. */
    async offerRestore() {
      const copy = this.storedCopy();
      if (!copy) return;
      if (this.emptyPlan && copy.data === this.emptyPlan) {
        this.forget();
        return;
      }
      const dialog = /** @type {HTMLDialogElement} */ (document.getElementById("restore"));
      const text = /** @type {HTMLElement} */ (document.getElementById("restore-text"));
      const when = new Date(copy.keptAt);
      const name = copy.fileName || "Untitled";
      text.textContent =
        "This browser kept a copy of work that was not saved: " + name +
        (Number.isNaN(when.getTime()) ? "" : ", " + when.toLocaleString()) +
        ".\nRestore it?";
      const restore = await new Promise((resolve) => {
        const yes = /** @type {HTMLButtonElement} */ (document.getElementById("restore-yes"));
        const no = /** @type {HTMLButtonElement} */ (document.getElementById("restore-no"));
        /** @param {boolean} answer */
        const finish = (answer) => {
          yes.removeEventListener("click", onYes);
          no.removeEventListener("click", onNo);
          dialog.removeEventListener("cancel", onCancel);
          dialog.removeEventListener("keydown", onKey);
          if (dialog.open) dialog.close();
          resolve(answer);
        };
        const onYes = () => finish(true);
        const onNo = () => finish(false);
        /** @param {Event} event */
        const onCancel = (event) => {
          event.preventDefault();
          finish(false);
        };
        /** @param {KeyboardEvent} event */
        const onKey = (event) => {
          if (event.key === "Escape") {
            event.preventDefault();
            finish(false);
          } else if (event.key === "Enter" && !(event.target instanceof HTMLButtonElement)) {
            event.preventDefault();
            finish(true);
          }
        };
        yes.addEventListener("click", onYes);
        no.addEventListener("click", onNo);
        dialog.addEventListener("cancel", onCancel);
        dialog.addEventListener("keydown", onKey);
        dialog.showModal();
        yes.focus();
      });
      if (!restore) {
        this.forget();
        return;
      }
      const opened = await this.app.files.openBytes(fromBase64(copy.data), copy.fileName || "", null, {
        restoring: true,
      });
      if (!opened) this.forget();
    }
  }

  ns.History = History;
  ns.fromBase64 = fromBase64;
})();
