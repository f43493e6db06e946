// @ts-check
// The "Rename Configuration" dialog: the row's name, typed anew; OK gives it to the module's
// rename (a refusal is shown and the dialog stays), Cancel and Escape leave the name as it was.
(function () {
  "use strict";

  const ns = /** @type {any} */ (window).Ostrel || ((/** @type {any} */ (window)).Ostrel = {});

  class RenameDialog {
    /** @param {any} app */
    constructor(app) {
      this.app = app;
      this.dialog = /** @type {HTMLDialogElement} */ (document.getElementById("rename-dialog"));
      this.input = /** @type {HTMLInputElement} */ (document.getElementById("rename-name"));
      /** @type {HTMLElement} */ (document.getElementById("rename-title")).textContent = app.texts.renameCaption;
      this.row = -1;
      this.busy = false;
      /** @type {((renamed: boolean) => void) | null} */
      this.resolveRun = null;
      /** @type {HTMLElement} */ (document.getElementById("rename-ok")).addEventListener("click", () => this.ok());
      /** @type {HTMLElement} */ (document.getElementById("rename-cancel")).addEventListener("click", () => this.finish(false));
      /** @type {HTMLElement} */ (document.getElementById("rename-form")).addEventListener("submit", (event) => event.preventDefault());
      this.dialog.addEventListener("keydown", (event) => {
        if (ns.messages.isOpen() || event.key !== "Enter" || event.target instanceof HTMLButtonElement) return;
        event.preventDefault();
        this.ok();
      });
      this.dialog.addEventListener("close", () => {
        if (this.resolveRun) this.finish(false);
      });
    }

    /**
     * Shows the dialog on the row's name.
     * @param {number} row
     * @returns {Promise<boolean>} whether the name changed
     */
    async run(row) {
      const config = await this.app.call("configAt", row);
      this.row = row;
      this.input.value = config.name || "";
      const result = new Promise((resolve) => {
        this.resolveRun = resolve;
      });
      this.dialog.showModal();
      this.input.focus();
      this.input.select();
      return /** @type {Promise<boolean>} */ (result);
    }

    async ok() {
      if (!this.resolveRun || this.busy) return;
      this.busy = true;
      try {
        const outcome = await this.app.change("rename", this.row, this.input.value);
        if (outcome && outcome.ok) this.finish(outcome.changed);
        else this.input.focus();
      } finally {
        this.busy = false;
      }
    }

    /** @param {boolean} renamed */
    finish(renamed) {
      const resolve = this.resolveRun;
      this.resolveRun = null;
      if (this.dialog.open) this.dialog.close();
      if (resolve) resolve(renamed);
    }
  }

  ns.RenameDialog = RenameDialog;
})();
