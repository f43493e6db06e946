// @ts-check
// The "Network and Disks" group: the totals of all configurations, the disk inputs with the
// RAID level, and the disk plan. The inputs go to setDisks; a level that changed the disks
// per array says so with the module's tip at that input.
(function () {
  "use strict";

  const ns = /** @type {any} */ (window).Ostrel || ((/** @type {any} */ (window)).Ostrel = {});

  const NUMBER_KEYS = ["diskSizeTB", "disksPerArray", "hotSpares", "reservePercent"];

  /**
   * @param {any} value
   * @returns {string}
   */
  function shown(value) {
    return value === undefined || value === null ? "" : String(value);
  }

  class SitePlanning {
    /** @param {any} app */
    constructor(app) {
      this.app = app;
      const byId = (/** @type {string} */ id) => /** @type {HTMLElement} */ (document.getElementById(id));
      this.cameras = byId("cameras");
      this.networkLoad = byId("networkLoadText");
      this.writeRate = byId("averageWriteRateText");
      this.planText = byId("planText");
      this.raidLevel = /** @type {HTMLSelectElement} */ (byId("raidLevel"));
      const levels = app.vocabularies && Array.isArray(app.vocabularies.raidLevels) ? app.vocabularies.raidLevels : [];
      this.raidLevel.replaceChildren(
        ...levels.map((/** @type {string} */ level) => {
          const option = document.createElement("option");
          option.value = level;
          option.textContent = level;
          return option;
        }),
      );
      // The module's steps for the inputs as they stand (the RAID level sets the disks per
      // array's); the vocabularies' until the first view is drawn.
      /** @type {Record<string, any>} */
      this.ranges = (app.vocabularies && app.vocabularies.ranges) || {};
      /** @type {Record<string, any>} */
      this.fields = {};
      for (const key of NUMBER_KEYS) {
        this.fields[key] = new ns.NumberField(/** @type {HTMLInputElement} */ (byId(key)), {
          client: app.client,
          key,
          context: () => (key === "disksPerArray" ? { raidLevel: this.raidLevel.value } : {}),
          onText: () => this.send(false, key),
          onCommit: () => app.draw(),
          step: () => this.ranges[key] || null,
        });
      }
      this.raidLevel.addEventListener("change", () => this.send(true));
    }

    inputs() {
      /** @type {Record<string, any>} */
      const inputs = { raidLevel: this.raidLevel.value };
      for (const key of NUMBER_KEYS) inputs[key] = ns.numberOrText(this.fields[key].input.value);
      return inputs;
    }

    /**
     * @param {boolean} levelChosen
     * @param {string} [typing] the input typed into, so that its keys are one step of undo
     */
    async send(levelChosen, typing) {
      const outcome = await this.app.change("setDisks", typing ? { ...this.inputs(), typing } : this.inputs());
      if (outcome && outcome.tip) ns.tip.show(this.fields.disksPerArray.input, outcome.tip);
      else if (levelChosen) ns.tip.hideFor(this.fields.disksPerArray.input);
      return outcome;
    }

    /** @param {any} view */
    draw(view) {
      const totals = view.totals || {};
      this.cameras.textContent = shown(totals.cameras);
      this.networkLoad.textContent = shown(totals.networkLoadText);
      this.writeRate.textContent = shown(totals.averageWriteRateText);
      const disks = view.disks || {};
      if (disks.ranges) this.ranges = disks.ranges;
      const focused = document.activeElement;
      for (const key of NUMBER_KEYS) {
        const field = this.fields[key];
        if (focused !== field.input) field.set(shown(disks[key]));
      }
      if (disks.raidLevel !== undefined && this.raidLevel.value !== disks.raidLevel) this.raidLevel.value = disks.raidLevel;
      // Read-only rather than disabled: it stays in the tab order and its label is still read.
      this.fields.disksPerArray.input.readOnly = !!disks.disksPerArrayFixed;
      this.planText.textContent = shown(disks.planText);
    }
  }

  ns.SitePlanning = SitePlanning;
})();
