// @ts-check
// The configuration editor: the desktop's "Recording Configuration" dialog as <dialog id="editor">.
// It keeps a working Config; every change asks editorState() for the inputs it enables, the
// reference bit-rate while automatic, the limit text and the storage per day.
(function () {
  "use strict";

  const ns = /** @type {any} */ (window).Ostrel || ((/** @type {any} */ (window)).Ostrel = {});

  /** The numeric inputs in the desktop's order. */
  const NUMERIC_KEYS = [
    "cameras",
    "frameRate",
    "bitRateKbps",
    "hoursPerDay",
    "preAlarmSeconds",
    "postAlarmSeconds",
    "alarmsPerHour",
    "saveImagePercent",
    "metaDataFrameRate",
    "objectExistencePercent",
    "objectCount",
    "motionFrameRate",
  ];
  /** The lists and the vocabulary each one shows. */
  const LIST_KEYS = {
    resolution: "resolutions",
    encoding: "encodings",
    recordingMode: "recordingModes",
    saveAlarmImage: "yesNo",
    metaData: "yesNo",
    motionHistory: "yesNo",
    motionGridSize: "gridSizes",
  };
  /** What Measure from Recording sets in the record. @type {("autoBitRate" | "resolution" | "frameRate" | "encoding" | "bitRateKbps" | "measurement")[]} */
  const MEASURED_KEYS = ["autoBitRate", "resolution", "frameRate", "encoding", "bitRateKbps", "measurement"];
  /** editorState().enabled's names for the inputs. */
  const ENABLED_KEYS = {
    bitRateKbps: "bitRateKbps",
    hoursPerDay: "hoursPerDay",
    preAlarmSeconds: "preAlarmSeconds",
    postAlarmSeconds: "postAlarmSeconds",
    saveImagePercent: "saveImagePercent",
    metaDataFrameRate: "metaDataFrameRate",
    objectExistencePercent: "objectExistencePercent",
    objectCount: "objectCount",
    motionHistory: "motionHistory",
    motionFrameRate: "motionFrameRate",
    motionGridSize: "motionGridSize",
  };

  /**
   * @param {HTMLSelectElement} select
   * @param {string[]} items
   */
  function fill(select, items) {
    select.replaceChildren(
      ...items.map((item) => {
        const option = document.createElement("option");
        option.value = item;
        option.textContent = item;
        return option;
      }),
    );
  }

  /**
   * Selects the item that starts with the text, as the desktop's lists do; none when no item
   * does (the list then shows nothing and OK takes its first item, as the desktop's).
   * @param {HTMLSelectElement} select
   * @param {any} value
   */
  function choose(select, value) {
    const text = value === undefined || value === null ? "" : String(value);
    const options = [...select.options];
    let index = options.findIndex((option) => option.value === text);
    if (index < 0) index = options.findIndex((option) => option.value.startsWith(text));
    select.selectedIndex = index;
  }

  /**
   * The list's text: its item, or its first item when none is chosen.
   * @param {HTMLSelectElement} select
   */
  function listText(select) {
    if (select.selectedIndex >= 0) return select.value;
    return select.options.length ? select.options[0].value : "";
  }

  class Editor {
    /**
     * @param {PlannerClient} client
     * @param {Vocabularies} vocabularies
     * @param {PlannerTexts} texts the notes, the caption and the questions of Cancel
     */
    constructor(client, vocabularies, texts) {
      this.client = client;
      this.texts = texts;
      /** @type {HTMLElement} */ (document.getElementById("editor-title")).textContent = texts.editorCaption;
      this.dialog = /** @type {HTMLDialogElement} */ (document.getElementById("editor"));
      this.form = /** @type {HTMLFormElement} */ (document.getElementById("editor-form"));
      this.okButton = /** @type {HTMLButtonElement} */ (document.getElementById("editor-ok"));
      this.cancelButton = /** @type {HTMLButtonElement} */ (document.getElementById("editor-cancel"));
      this.storage = /** @type {HTMLElement} */ (document.getElementById("editor-storage"));
      this.limit = /** @type {HTMLElement} */ (document.getElementById("editor-limit"));
      this.nameInput = /** @type {HTMLInputElement} */ (this.field("name"));
      this.autoBox = /** @type {HTMLInputElement} */ (this.field("autoBitRate"));
      /** "copy" is Add on a copy of the row: it looks and asks as Add does. @type {"add" | "edit" | "copy"} */
      this.mode = "add";
      this.row = -1;
      /** @type {Record<string, any>} */
      this.working = {};
      this.stateSeq = 0;
      /** @type {Record<string, any> | null} */
      this.shown = null;
      /** @type {Promise<void>} */
      this.stateDone = Promise.resolve();
      /** @type {string} */
      this.opened = "";
      this.busy = false;
      /** @type {((outcome: any) => void) | null} */
      this.resolveRun = null;

      for (const [key, vocabulary] of Object.entries(LIST_KEYS)) {
        const list = vocabularies[/** @type {"resolutions" | "encodings" | "recordingModes" | "yesNo" | "gridSizes"} */ (vocabulary)];
        fill(/** @type {HTMLSelectElement} */ (this.field(key)), list);
      }

      /** The configuration's own retention, typed apart from the counts: empty is a value. */
      this.retention = new ns.NumberField(/** @type {HTMLInputElement} */ (this.field("retentionDays")), {
        client,
        key: "retentionDays",
        onText: (/** @type {string} */ text) => {
          this.working.retentionDays = text;
          this.updateState();
        },
      });
      /** @type {Record<string, any>} */
      this.numbers = {};
      for (const key of NUMERIC_KEYS) {
        const input = /** @type {HTMLInputElement} */ (this.field(key));
        this.numbers[key] = new ns.NumberField(input, {
          client,
          key,
          onText: (/** @type {string} */ text) => {
            this.working[key] = text;
            this.updateState();
          },
        });
      }
      for (const key of Object.keys(LIST_KEYS)) {
        this.field(key).addEventListener("change", () => {
          this.working[key] = listText(/** @type {HTMLSelectElement} */ (this.field(key)));
          this.updateState();
        });
      }
      this.nameInput.addEventListener("input", () => {
        this.working.name = this.nameInput.value;
      });
      this.autoBox.addEventListener("change", () => {
        this.working.autoBitRate = this.autoBox.checked;
        this.updateState();
      });
      /** @type {HTMLElement} */ (document.getElementById("editor-notes")).addEventListener("click", () => {
        ns.messages.inform(texts.bitRateNotesTitle, texts.bitRateNotes);
      });
      this.measureDialog = new ns.MeasureDialog(client, texts.measuring);
      const measureButton = /** @type {HTMLButtonElement} */ (document.getElementById("editor-measure"));
      measureButton.textContent = texts.measuring.button;
      measureButton.addEventListener("click", () => this.measure());
      // Where the window offers Measure from Camera: a browser cannot open the camera's stream.
      const cameraButton = /** @type {HTMLButtonElement} */ (document.getElementById("editor-measure-camera"));
      cameraButton.textContent = texts.measuring.cameraButton;
      cameraButton.addEventListener("click", () =>
        ns.messages.inform(texts.measuring.cameraCaption, texts.measuring.cameraNotInBrowser),
      );
      this.okButton.addEventListener("click", () => this.ok());
      this.cancelButton.addEventListener("click", () => this.cancel());
      this.form.addEventListener("submit", (event) => event.preventDefault());
      this.dialog.addEventListener("keydown", (event) => this.onKeyDown(event));
      this.dialog.addEventListener("cancel", (event) => {
        event.preventDefault();
        this.cancel();
      });
      this.dialog.addEventListener("close", () => {
        // Closed without an answer (should not happen): as a cancel.
        if (this.resolveRun) this.finish(null);
      });
    }

    /**
     * @param {string} key
     * @returns {HTMLElement}
     */
    field(key) {
      return /** @type {HTMLElement} */ (document.getElementById("editor-" + key));
    }

    /**
     * Opens the editor for a new configuration.
     * @returns {Promise<any>} the Outcome of add(), or null when cancelled
     */
    async runAdd() {
      const config = await this.client.call("newConfig");
      return this.run("add", -1, config);
    }

    /**
     * Opens the editor on a row of the list.
     * @param {number} row
     * @returns {Promise<any>} the Outcome of edit(), or null when cancelled
     */
    async runEdit(row) {
      const config = await this.client.call("configAt", row);
      return this.run("edit", row, config);
    }

    /**
     * Opens the editor in Add mode on a copy of a row, as Duplicate does.
     * @param {number} row
     * @returns {Promise<any>} the Outcome of addCopy(), the refusal of copyProposal(), or null
     *     when cancelled
     */
    async runCopy(row) {
      const proposal = await this.client.call("copyProposal", row);
      if (!proposal || proposal.ok === false || !proposal.config) return proposal || { ok: false };
      return this.run("copy", row, proposal.config);
    }

    /**
     * @param {"add" | "edit" | "copy"} mode
     * @param {number} row
     * @param {Record<string, any>} config
     * @returns {Promise<any>}
     */
    async run(mode, row, config) {
      this.mode = mode;
      this.row = row;
      this.working = { ...config };
      // The record as the module last saw it: none yet, so that opening shows it as it is.
      this.shown = null;
      this.okButton.textContent = mode === "edit" ? "Save" : "Add";
      this.nameInput.disabled = mode === "edit";
      this.showConfig(config);
      this.limit.textContent = "";
      this.storage.textContent = "";
      await this.updateState();
      this.opened = this.snapshot();
      this.returnFocus = document.activeElement;
      const result = new Promise((resolve) => {
        this.resolveRun = resolve;
      });
      this.dialog.showModal();
      const first = mode === "edit" ? this.field("cameras") : this.nameInput;
      first.focus();
      if (first instanceof HTMLInputElement) first.select();
      return result;
    }

    /** @param {Record<string, any>} config */
    showConfig(config) {
      this.nameInput.value = config.name === undefined ? "" : String(config.name);
      for (const key of NUMERIC_KEYS) {
        const value = config[key];
        this.numbers[key].set(value === undefined || value === null ? "" : String(value));
      }
      this.retention.set(config.retentionDays === undefined || config.retentionDays === null ? "" : String(config.retentionDays));
      for (const key of Object.keys(LIST_KEYS)) {
        choose(/** @type {HTMLSelectElement} */ (this.field(key)), config[key]);
      }
      this.autoBox.checked = !!config.autoBitRate;
      for (const key of [...NUMERIC_KEYS, ...Object.keys(LIST_KEYS)]) this.markOutOfRange(key, false);
    }

    /**
     * @param {string} key
     * @param {boolean} out
     */
    markOutOfRange(key, out) {
      const element = this.field(key);
      if (!element) return;
      element.classList.toggle("out-of-range", out);
      if (out) element.setAttribute("aria-invalid", "true");
      else element.removeAttribute("aria-invalid");
    }

    /** Asks the module what the editor shows for the working record. */
    updateState() {
      const seq = ++this.stateSeq;
      const sent = { ...this.working };
      const before = this.shown === null ? "" : this.shown;
      this.shown = sent;
      const done = this.client.call("editorState", sent, before).then(
        (/** @type {any} */ state) => {
          if (seq !== this.stateSeq || !state) return;
          this.applyState(state);
        },
        (/** @type {Error} */ error) => console.error(error),
      );
      this.stateDone = done;
      return done;
    }

    /** @param {any} state */
    applyState(state) {
      const enabled = state.enabled || {};
      for (const [name, key] of Object.entries(ENABLED_KEYS)) {
        if (name in enabled) {
          const element = /** @type {HTMLInputElement} */ (this.field(key));
          element.disabled = !enabled[name];
        }
      }
      this.storage.textContent = state.storagePerDayText || "";
      this.limit.textContent = state.limitText || "";
      const config = state.config || {};
      // While automatic, the reference bit-rate is put in.
      if (config.autoBitRate && config.bitRateKbps !== undefined) {
        const text = String(config.bitRateKbps);
        const bitRate = this.numbers.bitRateKbps;
        if (bitRate.input.value !== text && document.activeElement !== bitRate.input) bitRate.set(text);
        this.working.bitRateKbps = config.bitRateKbps;
      }
      const out = new Set(Array.isArray(state.outOfRange) ? state.outOfRange : []);
      for (const key of [...NUMERIC_KEYS, ...Object.keys(LIST_KEYS)]) this.markOutOfRange(key, out.has(key));
    }

    /** The inputs as they stand, to tell whether anything was changed. */
    snapshot() {
      const values = [this.nameInput.value, String(this.autoBox.checked), this.retention.input.value];
      for (const key of [...NUMERIC_KEYS, ...Object.keys(LIST_KEYS)]) {
        values.push(/** @type {HTMLInputElement} */ (this.field(key)).value);
      }
      return JSON.stringify(values);
    }

    /** Waits for the checks of typed text and the last state. */
    async settle() {
      for (const key of NUMERIC_KEYS) await this.numbers[key].settled();
      await this.retention.settled();
      await this.stateDone;
    }

    async ok() {
      if (this.busy || !this.resolveRun) return;
      this.busy = true;
      try {
        // The typed text counts as it is left: an empty input is 0.
        const focused = document.activeElement;
        for (const key of NUMERIC_KEYS) {
          const field = this.numbers[key];
          await field.settled();
          if (field.input.value.trim() === "") {
            field.set("0");
            this.working[key] = "0";
          }
        }
        await this.retention.settled();
        // Empty: the plan's Expected Recording Duration.
        this.working.retentionDays = this.retention.input.value.trim();
        this.working.name = this.nameInput.value;
        this.working.autoBitRate = this.autoBox.checked;
        for (const key of Object.keys(LIST_KEYS)) {
          this.working[key] = listText(/** @type {HTMLSelectElement} */ (this.field(key)));
        }
        await this.updateState();
        const outcome =
          this.mode === "edit"
            ? await this.client.call("edit", this.row, this.working)
            : this.mode === "copy"
              ? await this.client.call("addCopy", this.row, this.working)
              : await this.client.call("add", this.working);
        if (!outcome.ok) {
          await ns.messages.showAll(outcome.messages);
          if (focused instanceof HTMLElement && focused.isConnected && !(/** @type {any} */ (focused).disabled)) {
            focused.focus();
          }
          return;
        }
        this.finish(outcome || { ok: true });
      } catch (error) {
        console.error(error);
        await ns.messages.inform(this.texts.editorCaption, String(error instanceof Error ? error.message : error));
      } finally {
        this.busy = false;
      }
    }

    async cancel() {
      if (this.busy || !this.resolveRun) return;
      this.busy = true;
      try {
        await this.settle();
        if (this.mode === "edit" && this.snapshot() === this.opened) {
          this.finish(null);
          return;
        }
        const question = this.mode === "edit" ? this.texts.cancelEdit : this.texts.cancelAdd;
        const focused = document.activeElement;
        if (await ns.messages.askQuestion(question)) {
          this.finish(null);
        } else if (focused instanceof HTMLElement && focused.isConnected) {
          focused.focus();
        }
      } finally {
        this.busy = false;
      }
    }

    /** Measure from Recording on the record as it stands; Apply fills the inputs it measured. */
    async measure() {
      if (this.busy || !this.resolveRun) return;
      this.busy = true;
      try {
        await this.settle();
        const measured = await this.measureDialog.run({ ...this.working });
        if (measured) await this.takeMeasured(measured);
      } finally {
        this.busy = false;
      }
    }

    /**
     * The measured record's settings and its record of the measurement, as the window's Apply
     * fills them in; the others stay as typed. OK then makes them one step of undo.
     * @param {Config} measured
     */
    takeMeasured(measured) {
      for (const key of MEASURED_KEYS) this.working[key] = measured[key];
      this.autoBox.checked = !!measured.autoBitRate;
      choose(/** @type {HTMLSelectElement} */ (this.field("resolution")), measured.resolution);
      choose(/** @type {HTMLSelectElement} */ (this.field("encoding")), measured.encoding);
      this.numbers.frameRate.set(String(measured.frameRate));
      this.numbers.bitRateKbps.set(String(measured.bitRateKbps));
      for (const key of MEASURED_KEYS) this.markOutOfRange(key, false);
      return this.updateState();
    }

    /** @param {any} outcome */
    finish(outcome) {
      const resolve = this.resolveRun;
      this.resolveRun = null;
      ns.tip.hide();
      if (this.dialog.open) this.dialog.close();
      if (resolve) resolve(outcome);
    }

    /** @param {KeyboardEvent} event */
    onKeyDown(event) {
      if (ns.messages.isOpen()) return;
      if (event.key === "Escape") {
        event.preventDefault();
        event.stopPropagation();
        this.cancel();
        return;
      }
      if (event.key !== "Enter" || event.shiftKey || event.ctrlKey || event.altKey || event.metaKey) return;
      const target = event.target;
      if (target instanceof HTMLButtonElement || target instanceof HTMLTextAreaElement) return;
      event.preventDefault();
      // The number typed last counts before OK.
      this.ok();
    }

    isOpen() {
      return this.dialog.open;
    }
  }

  ns.Editor = Editor;
})();
