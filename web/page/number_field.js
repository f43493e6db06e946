// @ts-check
// A numeric text input guarded by the module. What is typed or pasted is judged by
// checkTyped(key, text, context) before it enters: a refused text leaves the input as it was
// and shows the module's tip at the input (until the next key). The keys typed right after a
// refusal are judged with it, as the text the user typed ("7.5" is refused whole, never taken
// as 75). Other edits (deleting, the browser's own undo) are judged after they happened and a
// refused one puts the previous text back. Up and Down step every numeric input by the module's
// step for it (the owner's step, else the one of its key's range).
(function () {
  "use strict";

  const ns = /** @type {any} */ (window).Ostrel || ((/** @type {any} */ (window)).Ostrel = {});

  /** Edits that bring text in: judged before they enter. */
  const INSERTS = new Set(["insertText", "insertFromPaste", "insertFromDrop", "insertReplacementText", "insertFromYank"]);
  const MODIFIER_KEYS = new Set(["Shift", "Control", "Alt", "Meta", "AltGraph", "CapsLock"]);

  /**
   * @typedef {{
   *   client: {call: (method: string, ...args: any[]) => Promise<any>},
   *   key: string,
   *   context?: () => object,
   *   onText?: (text: string, verdict: string) => void,
   *   onCommit?: (text: string) => void,
   *   step?: () => ({step: number, decimals: number} | null),
   * }} NumberFieldOptions
   */

  class NumberField {
    /**
     * @param {HTMLInputElement} input
     * @param {NumberFieldOptions} options
     */
    constructor(input, options) {
      this.input = input;
      this.options = options;
      /** The last text the module did not refuse (what a refused edit goes back to). */
      this.accepted = input.value;
      /** How the module judged it. */
      this.acceptedVerdict = "fits";
      /** The last text given to onText. */
      this.reported = input.value;
      /** The text as the last commit left it. */
      this.committed = input.value;
      /** After a refusal: the text as typed, which the next keys go on with. @type {{text: string, caret: number} | null} */
      this.typed = null;
      /** @type {Promise<void>} */
      this.pending = Promise.resolve();
      input.addEventListener("beforeinput", (event) => this.onBeforeInput(/** @type {InputEvent} */ (event)));
      input.addEventListener("input", () => this.onInput());
      input.addEventListener("keydown", (event) => this.onKeyDown(event));
      input.addEventListener("mousedown", () => this.enqueue(async () => this.forgetTyped()));
      input.addEventListener("blur", () => this.onBlur());
    }

    /**
     * Runs a step after the ones before it.
     * @param {() => Promise<void>} step
     */
    enqueue(step) {
      this.pending = this.pending.then(step).catch((error) => console.error(error));
      return this.pending;
    }

    forgetTyped() {
      this.typed = null;
    }

    /**
     * Shows a value of the plan (not typed): taken as accepted.
     * @param {string} text
     */
    set(text) {
      this.input.value = text;
      this.accepted = text;
      this.acceptedVerdict = "fits";
      this.reported = text;
      this.committed = text;
      this.typed = null;
    }

    context() {
      return this.options.context ? this.options.context() : {};
    }

    /**
     * @param {string} text
     * @returns {Promise<{verdict: string, tip: string}>}
     */
    check(text) {
      return this.options.client.call("checkTyped", this.options.key, text, this.context());
    }

    /**
     * Tells the owner of a text that the module did not refuse.
     * @param {string} text
     * @param {string} verdict
     */
    report(text, verdict) {
      this.reported = text;
      if (this.options.onText) this.options.onText(text, verdict);
    }

    /**
     * The input takes a text the module did not refuse.
     * @param {string} text
     * @param {string} verdict
     * @param {number} caret
     */
    take(text, verdict, caret) {
      this.input.value = text;
      try {
        this.input.setSelectionRange(caret, caret);
      } catch (e) {
        /* not focused */
      }
      this.accepted = text;
      this.acceptedVerdict = verdict;
      this.typed = null;
      ns.tip.hideFor(this.input);
      this.report(text, verdict);
    }

    /** @param {InputEvent} event */
    onBeforeInput(event) {
      if (event.isComposing || !INSERTS.has(event.inputType) || !event.cancelable) return;
      let data = event.data;
      if (data === null && event.dataTransfer) data = event.dataTransfer.getData("text/plain");
      if (data === null) return;
      event.preventDefault();
      ns.tip.hideFor(this.input);
      const text = data;
      this.enqueue(async () => {
        const input = this.input;
        const base = this.typed ? this.typed.text : input.value;
        const start = this.typed ? this.typed.caret : input.selectionStart ?? base.length;
        const end = this.typed ? this.typed.caret : input.selectionEnd ?? start;
        const proposed = base.slice(0, start) + text + base.slice(end);
        const answer = await this.check(proposed);
        if (answer.verdict === "refused") {
          this.typed = { text: proposed, caret: start + text.length };
          ns.tip.show(input, answer.tip);
          return;
        }
        this.take(proposed, answer.verdict, start + text.length);
      });
    }

    /** An edit that already happened (a deletion, the browser's undo, a composition). */
    onInput() {
      const text = this.input.value;
      const caretNow = this.input.selectionStart || 0;
      this.typed = null;
      this.enqueue(async () => {
        const answer = await this.check(text);
        if (this.input.value !== text) return; // a later edit is judged on its own
        if (answer.verdict === "refused") {
          const back = this.accepted;
          this.input.value = back;
          const caret = Math.max(0, Math.min(back.length, caretNow - (text.length - back.length)));
          try {
            this.input.setSelectionRange(caret, caret);
          } catch (e) {
            /* not focused */
          }
          if (back !== this.reported) this.report(back, this.acceptedVerdict);
          ns.tip.show(this.input, answer.tip);
          return;
        }
        this.accepted = text;
        this.acceptedVerdict = answer.verdict;
        ns.tip.hideFor(this.input);
        this.report(text, answer.verdict);
      });
    }

    onBlur() {
      this.enqueue(async () => {
        this.typed = null;
        // An empty field becomes 0 when it is left, as in the desktop.
        if (this.input.value.trim() === "") {
          this.input.value = "0";
          this.accepted = "0";
          this.acceptedVerdict = "fits";
          this.report("0", "fits");
        }
        if (this.options.onCommit && this.input.value !== this.committed) {
          this.committed = this.input.value;
          this.options.onCommit(this.input.value);
        }
      });
    }

    /** @returns {{step: number, decimals: number} | null} the step of Up and Down */
    arrowStep() {
      if (this.options.step) return this.options.step();
      const start = /** @type {any} */ (this.options.client).start;
      const ranges = start && start.vocabularies ? start.vocabularies.ranges : null;
      return (ranges && ranges[this.options.key]) || null;
    }

    /** Waits for the checks of what was typed so far. */
    settled() {
      return this.pending;
    }

    /** @param {KeyboardEvent} event */
    onKeyDown(event) {
      const character = event.key.length === 1 && !event.ctrlKey && !event.metaKey && !event.altKey;
      // A key that is not a character ends the typing that a refusal continued.
      if (!character && !MODIFIER_KEYS.has(event.key)) this.enqueue(async () => this.forgetTyped());
      if (event.key !== "ArrowUp" && event.key !== "ArrowDown") return;
      if (this.input.readOnly || this.input.disabled) return;
      if (event.altKey || event.ctrlKey || event.metaKey) return;
      const step = this.arrowStep();
      if (!step || !step.step) return;
      event.preventDefault();
      const up = event.key === "ArrowUp";
      this.enqueue(async () => {
        const now = Number(this.input.value.replace(",", "."));
        if (!Number.isFinite(now)) return;
        const next = now + (up ? step.step : -step.step);
        // A range of any decimals keeps the digits typed, without the sum's binary remainder.
        const text =
          step.decimals > 0
            ? String(Number(next.toFixed(step.decimals)))
            : step.decimals < 0
              ? String(Number(next.toPrecision(15)))
              : String(Math.round(next));
        const answer = await this.check(text);
        if (answer.verdict !== "fits") {
          ns.tip.show(this.input, answer.tip);
          return;
        }
        this.take(text, answer.verdict, text.length);
      });
    }
  }

  ns.NumberField = NumberField;
})();
