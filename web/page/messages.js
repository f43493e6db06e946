// @ts-check
// The desktop's message boxes in the page: a message with OK, a question with Yes and No, and
// the unsaved-work question with Save, Discard and Cancel. One at a time, in the order asked.
(function () {
  "use strict";

  const ns = /** @type {any} */ (window).Ostrel || ((/** @type {any} */ (window)).Ostrel = {});

  /** The program's title: the caption of the desktop's own messages. */
  const PROGRAM_TITLE = "OstrelStorageSpaceCalculator";

  /**
   * @typedef {{id: string, label: string, value: any}} ButtonChoice
   * @typedef {{title: string, text: string, detail?: string, buttons: ButtonChoice[],
   *            defaultValue: any, escapeValue: any}} MessageRequest
   */

  /** @type {Promise<any>} */
  let queue = Promise.resolve();

  /** @param {string} id */
  function $(id) {
    return /** @type {HTMLElement} */ (document.getElementById(id));
  }

  /**
   * Shows one message box and answers with the value of the button taken.
   * @param {MessageRequest} request
   * @returns {Promise<any>}
   */
  function showNow(request) {
    const dialog = /** @type {HTMLDialogElement} */ ($("message"));
    $("message-title").textContent = request.title;
    $("message-text").textContent = request.text;
    const detail = $("message-detail");
    detail.textContent = request.detail || "";
    detail.hidden = !request.detail;
    const all = ["message-ok", "message-yes", "message-no", "message-cancel"];
    const before = document.activeElement;
    return new Promise((resolve) => {
      let done = false;
      /** @type {(() => void)[]} */
      const cleanups = [];
      /** @param {any} value */
      const finish = (value) => {
        if (done) return;
        done = true;
        for (const cleanup of cleanups) cleanup();
        if (dialog.open) dialog.close();
        if (before instanceof HTMLElement && before.isConnected) before.focus();
        resolve(value);
      };
      /** @type {HTMLButtonElement | null} */
      let defaultButton = null;
      for (const id of all) {
        const button = /** @type {HTMLButtonElement} */ ($(id));
        const choice = request.buttons.find((b) => b.id === id);
        button.hidden = !choice;
        button.classList.toggle("default", !!choice && choice.value === request.defaultValue);
        if (!choice) continue;
        button.textContent = choice.label;
        const onClick = () => finish(choice.value);
        button.addEventListener("click", onClick);
        cleanups.push(() => button.removeEventListener("click", onClick));
        if (choice.value === request.defaultValue) defaultButton = button;
      }
      /** @param {KeyboardEvent} event */
      const onKey = (event) => {
        if (event.key === "Escape") {
          event.preventDefault();
          event.stopPropagation();
          finish(request.escapeValue);
        } else if (event.key === "Enter" && !(event.target instanceof HTMLButtonElement)) {
          event.preventDefault();
          finish(request.defaultValue);
        }
      };
      /** @param {Event} event */
      const onCancel = (event) => {
        event.preventDefault();
        finish(request.escapeValue);
      };
      const onClose = () => finish(request.escapeValue);
      dialog.addEventListener("keydown", onKey);
      dialog.addEventListener("cancel", onCancel);
      dialog.addEventListener("close", onClose);
      cleanups.push(() => {
        dialog.removeEventListener("keydown", onKey);
        dialog.removeEventListener("cancel", onCancel);
        dialog.removeEventListener("close", onClose);
      });
      dialog.showModal();
      if (defaultButton) defaultButton.focus();
    });
  }

  /**
   * @param {MessageRequest} request
   * @returns {Promise<any>}
   */
  function show(request) {
    const shown = queue.then(() => showNow(request));
    queue = shown.catch(() => undefined);
    return shown;
  }

  const messages = {
    PROGRAM_TITLE,
    /**
     * A message with one OK button.
     * @param {string} title
     * @param {string} text
     * @param {string} [detail]
     * @returns {Promise<void>}
     */
    inform(title, text, detail) {
      return show({
        title: title || PROGRAM_TITLE,
        text,
        detail,
        buttons: [{ id: "message-ok", label: "OK", value: true }],
        defaultValue: true,
        escapeValue: true,
      });
    },
    /**
     * A question with Yes and No; true for Yes. Escape answers No.
     * @param {string} title
     * @param {string} text
     * @param {{defaultNo?: boolean, detail?: string}} [options]
     * @returns {Promise<boolean>}
     */
    ask(title, text, options = {}) {
      return show({
        title: title || PROGRAM_TITLE,
        text,
        detail: options.detail,
        buttons: [
          { id: "message-yes", label: "Yes", value: true },
          { id: "message-no", label: "No", value: false },
        ],
        defaultValue: !options.defaultNo,
        escapeValue: false,
      });
    },
    /**
     * Unsaved work: Save (the default), Discard, or Cancel (also Escape).
     * @param {string} title
     * @param {string} text
     * @returns {Promise<"save" | "discard" | "cancel">}
     */
    askSaveChanges(title, text) {
      return show({
        title,
        text,
        buttons: [
          { id: "message-yes", label: "Save", value: "save" },
          { id: "message-no", label: "Discard", value: "discard" },
          { id: "message-cancel", label: "Cancel", value: "cancel" },
        ],
        defaultValue: "save",
        escapeValue: "cancel",
      });
    },
    /** @returns {boolean} whether a message box is open */
    isOpen() {
      return /** @type {HTMLDialogElement} */ ($("message")).open;
    },
  };

  ns.messages = messages;
})();
