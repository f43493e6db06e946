// @ts-check
// Undo and redo (buttons and keys), the warning before leaving unsaved work, and the copy of
// unsaved work kept in this browser's localStorage, offered back on the next visit.
(function () {
  "use strict";

  const ns = /** @type {any} */ (window).Ostrel || ((/** @type {any} */ (window)).Ostrel = {});

  /** Each tab's copy of unsaved work: this prefix and the tab's id, in localStorage. */
  const COPY_PREFIX = "ostrel-planner.unsaved.";
  /** Where one copy, shared by every tab, was kept before: offered as a copy no tab owns. */
  const OLD_COPY_KEY = "ostrel-planner.unsaved";
  /** The tab's id, in sessionStorage: a reload keeps it, so the tab finds its own copy. */
  const TAB_KEY = "ostrel-planner.tab";
  /** A live tab holds the Web Lock of this prefix and its id. */
  const LOCK_PREFIX = "ostrel-planner.tab.";
  /** Without Web Locks a live tab renews a time stamp under this prefix and its id instead. */
  const BEAT_PREFIX = "ostrel-planner.alive.";
  const BEAT_MS = 2000;
  const BEAT_LOST_MS = 4 * BEAT_MS;
  const STAMP_KEPT_MS = 24 * 60 * 60 * 1000;
  /** How long a reloaded tab waits for the lock its previous document still held. */
  const LOCK_WAIT_MS = 3000;
  /** How long another visit with the same id waits for it, before it counts as a duplicated tab. */
  const DUPLICATE_WAIT_MS = 500;
  /** A plan file up to this size is copied before the page shows the change. */
  const QUICK_COPY_BYTES = 256 * 1024;
  const LARGE_COPY_DELAY_MS = 600;

  function newTabId() {
    try {
      return crypto.randomUUID();
    } catch (e) {
      return Date.now().toString(36) + "-" + Math.random().toString(36).slice(2);
    }
  }

  /** @param {string} key */
  function readItem(key) {
    try {
      return localStorage.getItem(key);
    } catch (e) {
      return null;
    }
  }

  /** @param {string} key */
  function removeItem(key) {
    try {
      localStorage.removeItem(key);
    } catch (e) {
      /* storage not available */
    }
  }

  /**
   * @param {string | null} text
   * @returns {{fileName: string, data: string, keptAt: string} | null}
   */
  function parseCopy(text) {
    if (!text) return null;
    try {
      const copy = JSON.parse(text);
      return copy && typeof copy.data === "string" && copy.data ? copy : null;
    } catch (e) {
      return null;
    }
  }

  /**
   * Holds a Web Lock until the returned function is called.
   * @param {string} name
   * @param {{ifAvailable?: boolean, waitMs?: number}} options
   * @returns {Promise<(() => void) | null>} the release, or null when the lock was not had
   */
  function holdLock(name, options) {
    return new Promise((resolve) => {
      const abort = new AbortController();
      /** @type {number | undefined} */
      let timer;
      /** @type {LockOptions} */
      const lockOptions = options.ifAvailable ? { ifAvailable: true } : { signal: abort.signal };
      if (options.waitMs) timer = window.setTimeout(() => abort.abort(), options.waitMs);
      navigator.locks
        .request(name, lockOptions, (lock) => {
          clearTimeout(timer);
          if (!lock) {
            resolve(null);
            return undefined;
          }
          return new Promise((release) => resolve(() => release(undefined)));
        })
        .catch(() => resolve(null));
    });
  }

  /** @param {string} text */
  function fromBase64(text) {
    const binary = atob(text);
    const bytes = new Uint8Array(binary.length);
    for (let i = 0; i < binary.length; ++i) bytes[i] = binary.charCodeAt(i);
    return bytes;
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
      /** The id of this tab, whose copy is the only one the tab writes or removes. */
      this.tabId = "";
      /** Whether the origin has Web Locks; else live tabs are told by their time stamps. */
      this.useLocks = false;
      /** Lets go of the tab's lock. @type {(() => void) | null} */
      this.releaseTab = null;
      /** The settling of the tab's id and lock, once begun. @type {Promise<void> | null} */
      this.tabStarted = null;
      this.tabClaimed = false;
      /** @type {number | undefined} */
      this.beatTimer = undefined;
      this.undoButton.addEventListener("click", () => this.undo());
      this.redoButton.addEventListener("click", () => this.redo());
      // A tab closed without crashing leaves its copy to the next visit at once.
      window.addEventListener("pagehide", () => {
        if (!this.useLocks && this.tabId) removeItem(BEAT_PREFIX + this.tabId);
      });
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

    /**
     * Undo or redo by its key (keys.js). In a planning or disk input the texts typed before the
     * key reach the plan first, and the input shows the plan's value after.
     * @param {"undo" | "redo"} command
     * @param {any} field the input's NumberField, or null
     */
    fromKey(command, field) {
      const run = () => (command === "redo" ? this.redo() : this.undo());
      if (!field) {
        run();
        return;
      }
      field.settled().then(async () => {
        await run();
        this.app.showPlanValue(field);
      });
    }

    /** @param {any} view */
    draw(view) {
      this.undoButton.disabled = !view.canUndo;
      this.redoButton.disabled = !view.canRedo;
      // The step each would take back or again, with its key.
      this.undoButton.title = view.undoTip + " (Ctrl+Z)";
      this.redoButton.title = view.redoTip + " (Ctrl+Shift+Z, Ctrl+Y)";
    }

    // The copy of unsaved work: one per tab, written and removed only by its tab; a copy whose
    // tab is gone (closed, crashed) is offered on a later visit.

    /** Takes the tab's id (its own after a reload) and marks the tab live. */
    /** Settles the tab's id and lock, once; keep() and forget() wait for it. */
    startTab() {
      if (!this.tabStarted) {
        this.tabStarted = this.claimTab().finally(() => {
          this.tabClaimed = true;
        });
      }
      return this.tabStarted;
    }

    async claimTab() {
      try {
        this.useLocks = !!navigator.locks && (await navigator.locks.query(), true);
      } catch (e) {
        this.useLocks = false;
      }
      let id = "";
      try {
        id = sessionStorage.getItem(TAB_KEY) || "";
      } catch (e) {
        id = "";
      }
      const entry = /** @type {PerformanceNavigationTiming | undefined} */ (performance.getEntriesByType("navigation")[0]);
      const reload = !!entry && entry.type === "reload";
      // A duplicated tab starts with the other tab's sessionStorage, so with its id: it waits
      // a moment for the id's lock, which a reloaded tab's previous document still holds.
      if (!this.useLocks && id && !reload && (await this.liveTabs()).has(id)) id = "";
      if (await this.takeId(id || newTabId(), reload ? LOCK_WAIT_MS : DUPLICATE_WAIT_MS)) return;
      if (await this.takeId(newTabId(), LOCK_WAIT_MS)) return;
      // Locks that are listed but never given: time stamps instead.
      this.useLocks = false;
      await this.takeId(newTabId(), 0);
    }

    /**
     * @param {string} id
     * @param {number} waitMs how long to wait for the id's lock
     * @returns {Promise<boolean>} whether the tab took it
     */
    async takeId(id, waitMs) {
      if (this.useLocks) {
        const release = await holdLock(LOCK_PREFIX + id, { waitMs });
        if (!release) return false;
        if (this.releaseTab) this.releaseTab();
        this.releaseTab = release;
      } else {
        if (this.tabId) removeItem(BEAT_PREFIX + this.tabId);
        clearInterval(this.beatTimer);
        const beat = () => {
          try {
            localStorage.setItem(BEAT_PREFIX + id, String(Date.now()));
          } catch (e) {
            /* storage not available */
          }
        };
        beat();
        this.beatTimer = window.setInterval(beat, BEAT_MS);
      }
      this.tabId = id;
      try {
        sessionStorage.setItem(TAB_KEY, id);
      } catch (e) {
        /* storage not available */
      }
      return true;
    }

    /** @returns {Promise<Set<string>>} the ids of the tabs open now */
    async liveTabs() {
      const live = new Set();
      if (this.useLocks) {
        try {
          const state = await navigator.locks.query();
          for (const lock of [...(state.held || []), ...(state.pending || [])]) {
            if (lock.name && lock.name.startsWith(LOCK_PREFIX)) live.add(lock.name.slice(LOCK_PREFIX.length));
          }
        } catch (e) {
          /* nothing known: no copy is taken for orphaned */
          live.add("*");
        }
        return live;
      }
      const now = Date.now();
      for (const key of this.storageKeys()) {
        if (!key.startsWith(BEAT_PREFIX)) continue;
        const stamp = Number(readItem(key));
        if (Number.isFinite(stamp) && now - stamp < BEAT_LOST_MS) live.add(key.slice(BEAT_PREFIX.length));
        else if (!(now - stamp < STAMP_KEPT_MS)) removeItem(key); // of a tab long gone
      }
      return live;
    }

    /** @returns {string[]} */
    storageKeys() {
      const keys = [];
      try {
        for (let i = 0; i < localStorage.length; ++i) {
          const key = localStorage.key(i);
          if (key !== null) keys.push(key);
        }
      } catch (e) {
        /* storage not available */
      }
      return keys;
    }

    /** The key of this tab's copy; none before the tab has its id. */
    copyKey() {
      return this.tabId ? COPY_PREFIX + this.tabId : "";
    }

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
      if (this.tabStarted && !this.tabClaimed) {
        this.tabStarted.then(() => this.keep(view, copy));
        return;
      }
      if (!view || !view.modified) {
        this.forget();
        return;
      }
      // A plan that no file can hold (none of its configurations left, say) is still unsaved
      // work: the last copy stays until one can be written.
      if (!copy || !copy.ok || !copy.data) return;
      const key = this.copyKey();
      if (!key) return;
      this.lastCopyBytes = copy.size || copy.data.length;
      const kept = {
        fileName: view.fileName || "",
        data: copy.data,
        keptAt: new Date().toISOString(),
      };
      try {
        localStorage.setItem(key, JSON.stringify(kept));
      } catch (e) {
        console.warn("The copy of unsaved work does not fit in this browser's storage.", e);
      }
    }

    /** Removes this tab's copy, and only it. */
    forget() {
      clearTimeout(this.timer);
      this.timer = undefined;
      const key = this.copyKey();
      if (key) removeItem(key);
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

    /**
     * The copy to offer: the tab's own (after a reload), else the newest that no open tab owns.
     * While it is offered the tab holds the lock of the copy's tab, so that no other tab offers
     * it at the same time.
     * @returns {Promise<{key: string, text: string, copy: {fileName: string, data: string, keptAt: string},
     *     own: boolean, release: () => void} | null>}
     */
    async copyToOffer() {
      const ownKey = this.copyKey();
      const ownText = ownKey ? readItem(ownKey) : null;
      const own = parseCopy(ownText);
      if (own && ownText) return { key: ownKey, text: ownText, copy: own, own: true, release: () => {} };
      const live = await this.liveTabs();
      if (live.has("*")) return null;
      const orphans = [];
      for (const key of this.storageKeys()) {
        let id;
        if (key === OLD_COPY_KEY) id = "";
        else if (key.startsWith(COPY_PREFIX)) id = key.slice(COPY_PREFIX.length);
        else continue;
        if (!id && key !== OLD_COPY_KEY) continue;
        if (id === this.tabId || live.has(id)) continue;
        const text = readItem(key);
        const copy = parseCopy(text);
        if (!copy || !text) continue;
        orphans.push({ key, id, text, copy, time: Date.parse(copy.keptAt) || 0 });
      }
      orphans.sort((a, b) => b.time - a.time);
      for (const orphan of orphans) {
        let release = () => {};
        if (this.useLocks) {
          const held = await holdLock(LOCK_PREFIX + (orphan.id || "old"), { ifAvailable: true });
          if (!held) continue;
          release = held;
          // The copy may have been taken while the lock was asked for.
          if (readItem(orphan.key) !== orphan.text) {
            release();
            continue;
          }
        }
        return { key: orphan.key, text: orphan.text, copy: orphan.copy, own: false, release };
      }
      return null;
    }

    /**
     * On load: a copy of unsaved work, when there is one, is offered back. Restore takes it
     * into this tab; Discard removes it; Escape leaves it for a later visit.
     */
    async offerRestore() {
      let offer = await this.copyToOffer();
      // A copy of the empty plan holds no work.
      while (offer && this.emptyPlan && offer.copy.data === this.emptyPlan) {
        removeItem(offer.key);
        offer.release();
        offer = await this.copyToOffer();
      }
      // Whether a copy was offered on this visit, for the tests to wait on.
      document.body.dataset.offer = offer ? "shown" : "none";
      if (!offer) return;
      try {
        await this.askRestore(offer);
      } finally {
        offer.release();
      }
    }

    /**
     * @param {{key: string, text: string, copy: {fileName: string, data: string, keptAt: string}, own: boolean}} offer
     */
    async askRestore(offer) {
      const copy = offer.copy;
      const dialog = /** @type {HTMLDialogElement} */ (document.getElementById("restore"));
      const text = /** @type {HTMLElement} */ (document.getElementById("restore-text"));
      const when = new Date(copy.keptAt);
      const offered = await this.app.call("restoreOffer", copy.fileName || "",
        Number.isNaN(when.getTime()) ? "" : when.toLocaleString());
      text.textContent = offered.text;
      /** @type {"restore" | "discard" | "later"} */
      const answer = await new Promise((resolve) => {
        const yes = /** @type {HTMLButtonElement} */ (document.getElementById("restore-yes"));
        const no = /** @type {HTMLButtonElement} */ (document.getElementById("restore-no"));
        /** @param {"restore" | "discard" | "later"} choice */
        const finish = (choice) => {
          yes.removeEventListener("click", onYes);
          no.removeEventListener("click", onNo);
          dialog.removeEventListener("cancel", onCancel);
          dialog.removeEventListener("close", onClose);
          dialog.removeEventListener("keydown", onKey);
          if (dialog.open) dialog.close();
          resolve(choice);
        };
        const onYes = () => finish("restore");
        const onNo = () => finish("discard");
        /** @param {Event} event */
        const onCancel = (event) => {
          event.preventDefault();
          finish("later");
        };
        const onClose = () => finish("later");
        /** @param {KeyboardEvent} event */
        const onKey = (event) => {
          if (event.key === "Escape") {
            event.preventDefault();
            finish("later");
          } else if (event.key === "Enter" && !(event.target instanceof HTMLButtonElement)) {
            event.preventDefault();
            finish("restore");
          }
        };
        yes.addEventListener("click", onYes);
        no.addEventListener("click", onNo);
        dialog.addEventListener("cancel", onCancel);
        dialog.addEventListener("close", onClose);
        dialog.addEventListener("keydown", onKey);
        dialog.showModal();
        yes.focus();
      });
      if (answer === "discard") {
        removeItem(offer.key);
        return;
      }
      if (answer === "later") {
        // Kept for a later visit: this tab goes on under a new id, so that its own work never
        // writes over the copy it left.
        if (offer.own) await this.takeId(newTabId(), LOCK_WAIT_MS);
        return;
      }
      const opened = await this.app.files.openBytes(fromBase64(copy.data), copy.fileName || "", null, {
        restoring: true,
      });
      if (!opened || offer.own) return;
      // The copy is this tab's now: kept under its id (restoring wrote it there), no longer
      // offered to others.
      const ownKey = this.copyKey();
      if (ownKey && !readItem(ownKey)) {
        try {
          localStorage.setItem(ownKey, offer.text);
        } catch (e) {
          return;
        }
      }
      if (ownKey && readItem(ownKey)) removeItem(offer.key);
    }
  }

  ns.History = History;
  ns.fromBase64 = fromBase64;
})();
