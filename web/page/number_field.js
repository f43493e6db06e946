// @ts-check
// A numeric text input guarded by the module: every text typed or pasted is judged by
// checkTyped(key, text, context); a refused one puts the previous text back and shows the
// module's tip at the input. Up and Down step a spin-like input by the range's step.
(function () {
  "use strict";

  const ns = /** @type {any} */ (window).Ostrel || ((/** @type {any} */ (window)).Ostrel = {});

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
      /** The last text the module did not refuse. */
      this.accepted = input.value;
      /** How the module judged the accepted text. */
      this.acceptedVerdict = "fits";
      /** The last text given to onText. */
      this.reported = input.value;
      /** The text as the last commit left it. */
      this.committed = input.value;
      /** Caret before the latest input, to put it back with a refused text. */
      this.caret = 0;
      /** @type {Promise<void>} */
      this.pending = Promise.resolve();
      input.addEventListener("keydown", (event) => this.onKeyDown(event));
      input.addEventListener("input", () => this.onInput());
      input.addEventListener("blur", () => this.onBlur());
      input.addEventListener("select", () => this.rememberCaret());
      input.addEventListener("keyup", () => this.rememberCaret());
      input.addEventListener("mouseup", () => this.rememberCaret());
    }

    rememberCaret() {
      this.caret = this.input.selectionStart || 0;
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

    onInput() {
      const text = this.input.value;
      const caretBefore = this.caret;
      const caretNow = this.input.selectionStart || 0;
      this.pending = this.pending.then(async () => {
        let answer;
        try {
          answer = await this.check(text);
        } catch (e) {
          console.error(e);
          return;
        }
        if (answer.verdict === "refused") {
          if (this.input.value === text) {
            const back = this.accepted;
            this.input.value = back;
            const caret = Math.max(0, Math.min(back.length, caretNow - (text.length - back.length)));
            try {
              this.input.setSelectionRange(caret, caret);
            } catch (e) {
              /* not a text input any more */
            }
            this.caret = caretBefore;
            // Texts typed between may have been accepted and not yet told.
            if (back !== this.reported) this.report(back, this.acceptedVerdict);
          }
          ns.tip.show(this.input, answer.tip);
          return;
        }
        this.accepted = text;
        this.acceptedVerdict = answer.verdict;
        ns.tip.hideFor(this.input);
        if (this.input.value === text) this.report(text, answer.verdict);
      });
    }

    onBlur() {
      this.pending = this.pending.then(() => {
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

    /** Waits for the checks of what was typed so far. */
    settled() {
      return this.pending;
    }

    /** @param {KeyboardEvent} event */
    onKeyDown(event) {
      this.rememberCaret();
      if (!this.options.step || (event.key !== "ArrowUp" && event.key !== "ArrowDown")) return;
      if (event.altKey || event.ctrlKey || event.metaKey) return;
      const step = this.options.step();
      if (!step || !step.step) return;
      event.preventDefault();
      const now = Number(this.input.value.replace(",", "."));
      if (!Number.isFinite(now)) return;
      const next = now + (event.key === "ArrowUp" ? step.step : -step.step);
      const text = step.decimals > 0 ? String(Number(next.toFixed(step.decimals))) : String(Math.round(next));
      this.pending = this.pending.then(async () => {
        const answer = await this.check(text);
        if (answer.verdict !== "fits") {
          ns.tip.show(this.input, answer.tip);
          return;
        }
        this.input.value = text;
        this.accepted = text;
        this.acceptedVerdict = answer.verdict;
        ns.tip.hideFor(this.input);
        this.report(text, answer.verdict);
      });
    }
  }

  ns.NumberField = NumberField;
})();
