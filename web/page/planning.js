// @ts-check
// The planning groups: "Calculate Storage Space Requirement" (expected recording duration and
// the storage it needs) and "Validate Available Storage Space" (available space, its unit and
// the longest recording it holds). Every accepted text goes to setPlanning at once, named as
// typing so that the keys typed into one input are one step of undo.
(function () {
  "use strict";

  const ns = /** @type {any} */ (window).Ostrel || ((/** @type {any} */ (window)).Ostrel = {});

  /**
   * A typed number as the module's JSON takes it.
   * @param {string} text
   * @returns {number | string}
   */
  function numberOrText(text) {
    const trimmed = text.trim();
    if (trimmed === "") return 0;
    const number = Number(trimmed);
    return Number.isFinite(number) ? number : text;
  }

  /**
   * @param {any} value
   * @returns {string}
   */
  function shown(value) {
    return value === undefined || value === null ? "" : String(value);
  }

  class Planning {
    /** @param {any} app */
    constructor(app) {
      this.app = app;
      const byId = (/** @type {string} */ id) => /** @type {HTMLElement} */ (document.getElementById(id));
      this.unit = /** @type {HTMLSelectElement} */ (byId("unit"));
      this.storageRequired = byId("storageRequiredText");
      this.maxRecording = byId("maxRecordingDurationText");
      this.perDay = byId("storagePerDayText");
      const units = app.vocabularies && Array.isArray(app.vocabularies.units) ? app.vocabularies.units : [];
      this.unit.replaceChildren(
        ...units.map((/** @type {string} */ unit) => {
          const option = document.createElement("option");
          option.value = unit;
          option.textContent = unit;
          return option;
        }),
      );
      this.duration = new ns.NumberField(/** @type {HTMLInputElement} */ (byId("expectedRecordDurationDays")), {
        client: app.client,
        key: "expectedRecordDurationDays",
        onText: () => this.send("expectedRecordDurationDays"),
        onCommit: () => app.draw(),
      });
      this.available = new ns.NumberField(/** @type {HTMLInputElement} */ (byId("availableStorageSpace")), {
        client: app.client,
        key: "availableStorageSpace",
        context: () => ({ unit: this.unit.value }),
        onText: () => this.send("availableStorageSpace"),
        onCommit: () => app.draw(),
      });
      this.unit.addEventListener("change", () => this.send());
      /** By input: its texts given to setPlanning whose change has not come back yet. */
      this.inFlight = { expectedRecordDurationDays: 0, availableStorageSpace: 0 };
    }

    /** The three inputs as they stand, to setPlanning. */
    inputs() {
      return {
        expectedRecordDurationDays: numberOrText(this.duration.input.value),
        availableStorageSpace: numberOrText(this.available.input.value),
        unit: this.unit.value,
      };
    }

    /**
     * While a text typed into an input is on its way, a view shows the plan before it: the
     * input keeps what was typed, focused or not, and shows the plan's value once the change
     * of its last text has come back.
     * @param {"expectedRecordDurationDays" | "availableStorageSpace"} [typing] the input typed
     *     into; none for a choice in a list
     */
    async send(typing) {
      if (!typing) return this.app.change("setPlanning", this.inputs());
      this.inFlight[typing] += 1;
      try {
        return await this.app.change("setPlanning", { ...this.inputs(), typing });
      } finally {
        this.inFlight[typing] -= 1;
        if (this.inFlight[typing] === 0 && this.app.view) this.draw(this.app.view);
      }
    }

    /** @param {any} view */
    draw(view) {
      const planning = view.planning || {};
      const focused = document.activeElement;
      if (focused !== this.duration.input && this.inFlight.expectedRecordDurationDays === 0) {
        const text = planning.expectedText !== undefined && planning.expectedText !== null
          ? planning.expectedText
          : planning.expectedRecordDurationDays;
        this.duration.set(shown(text));
      }
      if (focused !== this.available.input && this.inFlight.availableStorageSpace === 0) {
        this.available.set(shown(planning.availableText !== undefined ? planning.availableText
          : planning.availableStorageSpace));
      }
      if (planning.unit !== undefined && this.unit.value !== planning.unit) this.unit.value = planning.unit;
      this.storageRequired.textContent = shown(planning.storageRequiredText);
      this.maxRecording.textContent = shown(planning.maxRecordingDurationText);
      const perDay = planning.storagePerDayText !== undefined ? planning.storagePerDayText
        : view.totals ? view.totals.storagePerDayText : "";
      this.perDay.textContent = shown(perDay);
    }
  }

  ns.Planning = Planning;
  ns.numberOrText = numberOrText;
})();
