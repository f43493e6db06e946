// @ts-check
// "Measure from Recording" as <dialog id="measure">, opened from the editor: the desktop's dialog
// over the module's model (measureOpen() and the calls after it). The recordings are chosen or
// dropped onto the dialog; the media module measures the jobs the model gives, one recording
// at a time, in the browser; every caption, row, average, setting and note is the module's.
(function () {
  "use strict";

  const ns = /** @type {any} */ (window).Ostrel || ((/** @type {any} */ (window)).Ostrel = {});

  /** @param {string} id */
  function $(id) {
    return /** @type {HTMLElement} */ (document.getElementById(id));
  }

  /** @param {DragEvent} event */
  function hasFiles(event) {
    return !!event.dataTransfer && [...event.dataTransfer.types].includes("Files");
  }

  class MeasureDialog {
    /**
     * @param {PlannerClient} client
     * @param {MeasuringTexts} texts
     */
    constructor(client, texts) {
      this.client = client;
      this.texts = texts;
      this.dialog = /** @type {HTMLDialogElement} */ ($("measure"));
      this.rowsBody = /** @type {HTMLTableSectionElement} */ ($("measure-rows"));
      this.fileInput = /** @type {HTMLInputElement} */ ($("measure-files"));
      this.progress = /** @type {HTMLProgressElement} */ ($("measure-progress"));
      this.addButton = /** @type {HTMLButtonElement} */ ($("measure-add"));
      this.removeButton = /** @type {HTMLButtonElement} */ ($("measure-remove"));
      this.cancelButton = /** @type {HTMLButtonElement} */ ($("measure-cancel"));
      this.streamLabel = $("measure-stream-label");
      this.streamList = /** @type {HTMLSelectElement} */ ($("measure-stream"));
      this.rawRate = /** @type {HTMLInputElement} */ ($("measure-raw-rate"));
      this.audioBox = /** @type {HTMLInputElement} */ ($("measure-audio"));
      this.applyButton = /** @type {HTMLButtonElement} */ ($("measure-apply"));
      this.closeButton = /** @type {HTMLButtonElement} */ ($("measure-close"));
      this.dropZone = $("measure-drop");
      /** The chosen files by the path the model knows them by. @type {Map<string, File>} */
      this.files = new Map();
      this.nextFile = 0;
      /** @type {MeasureState | null} */
      this.state = null;
      this.selected = -1;
      /** @type {{cancel: () => void} | null} */
      this.running = null;
      this.cancelRequested = false;
      /** @type {Promise<void>} */
      this.measured = Promise.resolve();
      /** @type {((config: Config | null) => void) | null} */
      this.resolveRun = null;
      /** @type {Partial<Config>} */
      this.config = {};
      /** @type {any[]} */
      this.hourFields = [];
      this.showCaptions();
      this.rawRateField = new ns.NumberField(this.rawRate, {
        client,
        key: "rawFrameRate",
        onCommit: (/** @type {string} */ text) => this.setRawFrameRate(text),
      });
      this.connect();
    }

    showCaptions() {
      const texts = this.texts;
      $("measure-title").textContent = texts.caption;
      $("measure-columns").replaceChildren(
        ...texts.columns.map((column) => {
          const cell = document.createElement("th");
          cell.scope = "col";
          cell.textContent = column;
          return cell;
        }),
      );
      $("measure-drop-hint").textContent = texts.dropHint;
      this.dropZone.textContent = texts.dropHint;
      this.addButton.textContent = texts.add;
      this.removeButton.textContent = texts.remove;
      this.cancelButton.textContent = texts.cancel;
      this.streamLabel.textContent = texts.videoStream;
      $("measure-raw-rate-label").textContent = texts.rawFrameRate;
      this.rawRate.placeholder = texts.rawFrameRateNotGiven;
      this.rawRate.title = texts.rawFrameRateTip;
      $("measure-audio-label").textContent = texts.includeAudio;
      $("measure-apply-group").textContent = texts.applyGroup;
      this.applyButton.textContent = texts.apply;
      this.closeButton.textContent = texts.close;
      this.fileInput.accept = texts.extensions.join(",");
      this.fileInput.title = texts.chooseTitle;
    }

    connect() {
      this.addButton.addEventListener("click", () => this.choose());
      this.fileInput.addEventListener("change", () => {
        const chosen = [...(this.fileInput.files || [])];
        this.fileInput.value = "";
        this.add(chosen);
      });
      this.removeButton.addEventListener("click", () => this.removeSelected());
      this.cancelButton.addEventListener("click", () => this.cancelMeasuring());
      this.streamList.addEventListener("change", () => this.chooseStream(this.streamList.selectedIndex));
      this.audioBox.addEventListener("change", () =>
        this.update(this.client.call("measureIncludeAudio", this.audioBox.checked)),
      );
      this.applyButton.addEventListener("click", () => this.apply());
      this.closeButton.addEventListener("click", () => this.close());
      $("measure-form").addEventListener("submit", (event) => event.preventDefault());
      this.rowsBody.addEventListener("click", (event) => {
        const row = /** @type {HTMLElement} */ (event.target).closest("tr");
        if (row && row.dataset.row !== undefined) this.select(Number(row.dataset.row));
      });
      this.dialog.addEventListener("keydown", (event) => this.onKeyDown(event));
      this.dialog.addEventListener("cancel", (event) => {
        event.preventDefault();
        this.close();
      });
      this.watchDrops();
    }

    // Dropped recordings are the dialog's: the page's own drop (Load) never sees them.
    watchDrops() {
      let depth = 0;
      /** @param {DragEvent} event */
      const held = (event) => {
        if (!hasFiles(event)) return false;
        event.preventDefault();
        event.stopPropagation();
        return true;
      };
      this.dialog.addEventListener("dragenter", (event) => {
        if (!held(event)) return;
        depth++;
        this.dropZone.hidden = false;
      });
      this.dialog.addEventListener("dragover", (event) => {
        if (!held(event) || !event.dataTransfer) return;
        event.dataTransfer.dropEffect = this.state && this.state.measuring ? "none" : "copy";
      });
      this.dialog.addEventListener("dragleave", (event) => {
        if (!held(event)) return;
        depth = Math.max(0, depth - 1);
        if (depth === 0) this.dropZone.hidden = true;
      });
      this.dialog.addEventListener("drop", (event) => {
        if (!held(event)) return;
        depth = 0;
        this.dropZone.hidden = true;
        const transfer = /** @type {DataTransfer} */ (event.dataTransfer);
        this.add([...transfer.files]);
      });
    }

    /**
     * Opens the dialog on the editor's record and offers the file chooser at once, as the
     * desktop does; recordings may also be dropped onto it.
     * @param {Partial<Config>} config the editor's record as it stands
     * @returns {Promise<Config | null>} the record with the measurement applied, or null
     */
    async run(config) {
      this.config = config;
      this.files.clear();
      this.selected = -1;
      this.audioBox.checked = true;
      this.rawRateField.set("");
      const state = await this.client.call("measureOpen", config);
      this.show(state);
      const result = new Promise((resolve) => {
        this.resolveRun = resolve;
      });
      this.dialog.showModal();
      this.addButton.focus();
      this.choose();
      return /** @type {Promise<Config | null>} */ (result);
    }

    choose() {
      if (this.state && this.state.measuring) return;
      this.fileInput.click();
    }

    /** @param {File[]} chosen */
    async add(chosen) {
      if (!chosen.length || !this.resolveRun || (this.state && this.state.measuring)) return;
      await this.measured;
      const sources = chosen.map((file) => {
        const path = "file-" + this.nextFile++;
        this.files.set(path, file);
        return { path, shownPath: file.name };
      });
      this.show(await this.client.call("measureAdd", sources));
      await this.measureWaiting();
    }

    /** Measures what the model says waits, one recording after another. */
    async measureWaiting() {
      const started = await this.client.call("measureStart");
      this.show(started.state);
      const jobs = started.jobs;
      if (!jobs.length) return;
      let finish = () => {};
      this.measured = new Promise((resolve) => {
        finish = () => resolve(undefined);
      });
      this.cancelRequested = false;
      this.progress.value = 0;
      /** @type {MeasureResultJson[]} */
      const results = [];
      let reason = "";
      let cancelled = false;
      for (const job of jobs) {
        if (this.cancelRequested) {
          cancelled = true;
          reason = ns.measureCancelledReason();
          break;
        }
        const file = this.files.get(job.path);
        if (!file) break;
        const done = results.length;
        /** @type {{videoStream?: number, frameRate?: number, results: boolean}} */
        const request = { results: true };
        if (job.videoStream !== null) request.videoStream = job.videoStream;
        if (job.frameRate !== null) request.frameRate = job.frameRate;
        const measuring = ns.measureRecordings([file], request, (/** @type {number} */ part) => {
          this.progress.value = (done + part) / jobs.length;
        });
        this.running = measuring;
        try {
          const answer = /** @type {MeasureResultJson[]} */ (await measuring.done);
          results.push(answer[0]);
        } catch (error) {
          reason = this.failureReason(/** @type {any} */ (error));
          cancelled = !!(/** @type {any} */ (error).cancelled);
          break;
        }
      }
      this.running = null;
      this.show(await this.client.call("measureMeasured", results, reason, cancelled));
      finish();
    }

    /**
     * Why the recordings left were not measured: the module's reason, or the planner's words
     * for a module that could not start or stopped, with the browser's message after them.
     * @param {{message?: string, cancelled?: boolean, notStarted?: boolean, stopped?: boolean}} error
     */
    failureReason(error) {
      const message = error.message || "";
      if (!error.notStarted && !error.stopped) return message || this.texts.moduleStopped;
      const words = error.notStarted ? this.texts.moduleNotStarted : this.texts.moduleStopped;
      return message ? words + " " + message : words;
    }

    cancelMeasuring() {
      this.cancelRequested = true;
      if (this.running) this.running.cancel();
    }

    /**
     * @param {Promise<MeasureState | {state: MeasureState}>} answer
     * @returns {Promise<any>}
     */
    async update(answer) {
      const value = await answer;
      this.show("rows" in value ? value : value.state);
      return value;
    }

    async removeSelected() {
      if (this.selected < 0 || !this.state || this.state.measuring) return;
      const answer = await this.client.call("measureRemove", this.selected);
      this.selected = answer.selected === null ? -1 : answer.selected;
      this.show(answer.state);
    }

    /** @param {number} position */
    async chooseStream(position) {
      if (this.selected < 0 || position < 0) return;
      const answer = await this.update(this.client.call("measureChooseStream", this.selected, position));
      if (answer.again) await this.measureWaiting();
    }

    /** @param {string} text */
    async setRawFrameRate(text) {
      await this.measured;
      const rate = Number(text.replace(",", "."));
      // 0 is none given: the input shows so.
      if (rate === 0) this.rawRateField.set("");
      const answer = await this.update(
        this.client.call("measureSetRawFrameRate", Number.isFinite(rate) ? rate : 0),
      );
      if (answer.again) await this.measureWaiting();
    }

    /**
     * @param {number} row
     * @param {string} text
     */
    async typeHours(row, text) {
      const hours = Number(text.replace(",", "."));
      if (!Number.isFinite(hours)) return;
      this.show(await this.client.call("measureTypeHours", row, hours));
    }

    /** @param {number} row */
    select(row) {
      this.selected = row;
      this.showSelection();
    }

    /** @param {MeasureState} state */
    show(state) {
      const rowsChanged = !this.state || this.rowsKey(this.state) !== this.rowsKey(state);
      this.state = state;
      if (this.selected >= state.rows.length) this.selected = state.rows.length - 1;
      if (this.selected < 0 && state.rows.length) this.selected = 0;
      if (rowsChanged) this.drawRows();
      else this.showHours();
      $("measure-drop-hint").hidden = state.rows.length > 0;
      $("measure-average").textContent = state.averageText;
      const offer = state.offer;
      $("measure-audio-row").hidden = !offer.offerAudio;
      this.audioBox.checked = state.includeAudio;
      $("measure-settings").textContent = offer.settingsText;
      $("measure-notes").textContent = offer.notesText;
      this.applyButton.disabled = !offer.canApply;
      this.applyButton.classList.toggle("default", offer.canApply);
      const measuring = state.measuring;
      this.progress.hidden = !measuring;
      this.cancelButton.hidden = !measuring;
      for (const control of [this.addButton, this.removeButton, this.streamList, this.rawRate])
        control.disabled = measuring;
      for (const field of this.hourFields) field.input.disabled = measuring;
      this.showSelection();
    }

    /**
     * What a row shows besides its hours: redrawn only when it changed, so that the hours
     * being typed keep their input.
     * @param {MeasureState} state
     */
    rowsKey(state) {
      return JSON.stringify(state.rows.map((row) => [row.shownPath, row.state, row.figures, row.streams]));
    }

    drawRows() {
      const state = /** @type {MeasureState} */ (this.state);
      this.hourFields = [];
      this.rowsBody.replaceChildren(...state.rows.map((row, index) => this.drawRow(row, index)));
    }

    /**
     * @param {MeasureRow} row
     * @param {number} index
     */
    drawRow(row, index) {
      const line = document.createElement("tr");
      line.dataset.row = String(index);
      const name = document.createElement("td");
      name.textContent = row.fileName;
      name.title = row.shownPath;
      const hoursCell = document.createElement("td");
      const hours = document.createElement("input");
      hours.type = "text";
      hours.className = "number hours";
      hours.inputMode = "decimal";
      hours.autocomplete = "off";
      hours.id = "measure-hours-" + index;
      hours.setAttribute("aria-label", this.texts.columns[1] + ": " + row.fileName);
      hours.value = row.hoursText;
      hoursCell.append(hours);
      this.hourFields.push(
        new ns.NumberField(hours, {
          client: this.client,
          key: "recordingHours",
          onText: (/** @type {string} */ text, /** @type {string} */ verdict) => {
            if (verdict === "fits") this.typeHours(index, text);
          },
        }),
      );
      hours.addEventListener("focus", () => this.select(index));
      line.append(name, hoursCell);
      if (row.state !== null) {
        const state = document.createElement("td");
        state.colSpan = this.texts.columns.length - 2;
        state.className = "measure-state";
        state.textContent = row.state;
        line.append(state);
        return line;
      }
      row.figures.forEach((figure, column) => {
        const cell = document.createElement("td");
        cell.textContent = figure;
        if (column === 0) cell.title = row.container;
        line.append(cell);
      });
      return line;
    }

    /** The hours as the model shares them; the ones being typed stay as they are. */
    showHours() {
      const state = /** @type {MeasureState} */ (this.state);
      this.hourFields.forEach((field, index) => {
        const row = state.rows[index];
        if (!row || document.activeElement === field.input || field.input.value === row.hoursText) return;
        field.set(row.hoursText);
      });
    }

    /** The selected row, and the video stream choice of its file where it has several. */
    showSelection() {
      for (const line of this.rowsBody.rows) {
        const chosen = Number(line.dataset.row) === this.selected;
        line.classList.toggle("selected", chosen);
        line.setAttribute("aria-selected", String(chosen));
      }
      const row = this.state && this.selected >= 0 ? this.state.rows[this.selected] : null;
      const streams = row ? row.streams : null;
      this.streamLabel.hidden = !streams;
      this.streamList.hidden = !streams;
      if (!streams) return;
      const names = [...this.streamList.options].map((option) => option.textContent);
      if (JSON.stringify(names) !== JSON.stringify(streams.names)) {
        this.streamList.replaceChildren(
          ...streams.names.map((name) => {
            const option = document.createElement("option");
            option.textContent = name;
            return option;
          }),
        );
      }
      this.streamList.selectedIndex = streams.chosen;
    }

    async apply() {
      await this.settle();
      if (!this.state || !this.state.offer.canApply || !this.resolveRun) return;
      const answer = await this.client.call("measureApply", this.config);
      if (answer.ok && answer.config) this.finish(answer.config);
    }

    /** Close, Escape: a measurement still running is cancelled; one not applied is given up only when the user says so. */
    async close() {
      if (!this.resolveRun) return;
      if (this.state && this.state.measuring) {
        this.cancelMeasuring();
        await this.measured;
      } else {
        await this.settle();
        const question = this.state ? this.state.closeQuestion : null;
        if (question && !(await ns.messages.askQuestion(question))) return;
      }
      this.client.call("measureClose");
      this.finish(null);
    }

    /** Waits for the hours and the rate typed last, and the measurement they started. */
    async settle() {
      for (const field of this.hourFields) await field.settled();
      await this.rawRateField.settled();
      await this.measured;
    }

    /** @param {Config | null} config */
    finish(config) {
      const resolve = this.resolveRun;
      this.resolveRun = null;
      ns.tip.hide();
      if (this.dialog.open) this.dialog.close();
      if (resolve) resolve(config);
    }

    /** @param {KeyboardEvent} event */
    onKeyDown(event) {
      if (ns.messages.isOpen()) return;
      if (event.key === "Escape") {
        event.preventDefault();
        event.stopPropagation();
        this.close();
        return;
      }
      if (event.key !== "Enter" || event.shiftKey || event.ctrlKey || event.altKey || event.metaKey) return;
      if (event.target instanceof HTMLButtonElement || event.target instanceof HTMLSelectElement) return;
      event.preventDefault();
      // Apply is the default while there is a measurement to apply.
      if (this.state && this.state.offer.canApply) this.apply();
    }

    isOpen() {
      return this.dialog.open;
    }
  }

  ns.MeasureDialog = MeasureDialog;
})();
