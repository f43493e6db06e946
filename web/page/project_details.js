// @ts-check
// The "Project Details" dialog: project or site, customer, author and notes, printed under the
// report's title. OK gives them to setProject; Cancel drops the changes; Escape asks first.
(function () {
  "use strict";

  const ns = /** @type {any} */ (window).Ostrel || ((/** @type {any} */ (window)).Ostrel = {});

  const KEYS = ["name", "customer", "preparedBy", "notes"];

  class ProjectDetails {
    /** @param {any} app */
    constructor(app) {
      this.app = app;
      this.dialog = /** @type {HTMLDialogElement} */ (document.getElementById("project"));
      /** @type {Record<string, HTMLInputElement | HTMLTextAreaElement>} */
      this.inputs = {};
      for (const key of KEYS) {
        this.inputs[key] = /** @type {HTMLInputElement} */ (document.getElementById("project-" + key));
      }
      this.opened = "";
      /** @type {((changed: boolean) => void) | null} */
      this.resolveRun = null;
      this.asking = false;
      /** @type {HTMLElement} */ (document.getElementById("project-ok")).addEventListener("click", () => this.ok());
      /** @type {HTMLElement} */ (document.getElementById("project-cancel")).addEventListener("click", () => this.finish(false));
      /** @type {HTMLElement} */ (document.getElementById("project-form")).addEventListener("submit", (event) => event.preventDefault());
      this.dialog.addEventListener("keydown", (event) => this.onKeyDown(event));
      this.dialog.addEventListener("cancel", (event) => {
        event.preventDefault();
        this.escape();
      });
      this.dialog.addEventListener("close", () => {
        if (this.resolveRun) this.finish(false);
      });
    }

    snapshot() {
      return JSON.stringify(KEYS.map((key) => this.inputs[key].value));
    }

    /**
     * Shows the dialog with the plan's details.
     * @returns {Promise<boolean>} whether they were given to the plan
     */
    run() {
      const project = (this.app.view && this.app.view.project) || {};
      for (const key of KEYS) this.inputs[key].value = project[key] === undefined ? "" : String(project[key]);
      this.opened = this.snapshot();
      const result = new Promise((resolve) => {
        this.resolveRun = resolve;
      });
      this.dialog.showModal();
      this.inputs.name.focus();
      return /** @type {Promise<boolean>} */ (result);
    }

    async ok() {
      if (!this.resolveRun) return;
      /** @type {Record<string, string>} */
      const details = {};
      for (const key of KEYS) details[key] = this.inputs[key].value;
      if (this.snapshot() === this.opened) {
        this.finish(false);
        return;
      }
      const outcome = await this.app.change("setProject", details);
      if (outcome && outcome.ok === false) return; // the message was shown; the dialog stays
      this.finish(true);
    }

    // Escape may be a slip: changes are dropped only when the user says so.
    async escape() {
      if (!this.resolveRun || this.asking) return;
      if (this.snapshot() === this.opened) {
        this.finish(false);
        return;
      }
      this.asking = true;
      const focused = document.activeElement;
      try {
        const drop = await ns.messages.askQuestion(this.app.texts.discardProjectDetails);
        if (drop) this.finish(false);
        else if (focused instanceof HTMLElement) focused.focus();
      } finally {
        this.asking = false;
      }
    }

    /** @param {boolean} changed */
    finish(changed) {
      const resolve = this.resolveRun;
      this.resolveRun = null;
      if (this.dialog.open) this.dialog.close();
      if (resolve) resolve(changed);
    }

    /** @param {KeyboardEvent} event */
    onKeyDown(event) {
      if (ns.messages.isOpen()) return;
      if (event.key === "Escape") {
        event.preventDefault();
        event.stopPropagation();
        this.escape();
        return;
      }
      if (event.key !== "Enter" || event.shiftKey || event.altKey || event.metaKey) return;
      const target = event.target;
      if (target instanceof HTMLButtonElement) return;
      // Enter makes a new line in the notes; Ctrl+Enter is OK there.
      if (target instanceof HTMLTextAreaElement && !event.ctrlKey) return;
      event.preventDefault();
      this.ok();
    }

    isOpen() {
      return this.dialog.open;
    }
  }

  ns.ProjectDetails = ProjectDetails;
})();
