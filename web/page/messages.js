// @ts-check
// The desktop's message boxes in the page: a message with OK, a question with Yes and No, and
// the unsaved-work question with Save, Discard and Cancel. One at a time, in the order asked.
(function () {
  "use strict";

  const ns = /** @type {any} */ (window).Ostrel || ((/** @type {any} */ (window)).Ostrel = {});

  /** The program's title, the caption of an unexpected failure: the module's, once it is there. */
  let programTitle = "";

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
    /** @param {string} title the module's program title */
    setProgramTitle(title) {
      programTitle = title;
    },
    /** The caption of a failure that no command of the module describes. */
    programTitle() {
      return programTitle;
    },
    /**
     * The messages of a module's outcome, one after the other.
     * @param {readonly PlannerMessage[] | undefined} list
     * @returns {Promise<void>}
     */
    async showAll(list) {
      for (const message of list || []) await messages.inform(message.title, message.text);
    },
    /**
     * A module's question with Yes and No; Enter gives its default answer, Escape No.
     * @param {PlannerQuestion} question
     * @returns {Promise<boolean>}
     */
    askQuestion(question) {
      return messages.ask(question.title, question.text, { defaultNo: !question.defaultYes, detail: question.detail });
    },
    /**
     * A message with one OK button.
     * @param {string} title
     * @param {string} text
     * @param {string} [detail]
     * @returns {Promise<void>}
     */
    inform(title, text, detail) {
      return show({
        title: title || programTitle,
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
        title: title || programTitle,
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
     * The module's question about unsaved work: Save (Yes, the default where the question's is
     * Yes), Discard, or Cancel (also Escape).
     * @param {PlannerQuestion} question
     * @returns {Promise<"save" | "discard" | "cancel">}
     */
    askSaveChanges(question) {
      return show({
        title: question.title,
        text: question.text,
        buttons: [
          { id: "message-yes", label: "Save", value: "save" },
          { id: "message-no", label: "Discard", value: "discard" },
          { id: "message-cancel", label: "Cancel", value: "cancel" },
        ],
        defaultValue: question.defaultYes ? "save" : "discard",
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
