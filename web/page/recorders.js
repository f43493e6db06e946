// @ts-check
// The "Recorders" group: the recorder model's inputs with its switch, the site's figures and a
// row of figures per recorder; and, beside the planning results, how much of each
// configuration's retention the storage holds. Every label, figure and sentence is the
// module's (view.recorders, view.planning.retentionHeld); the inputs go to setRecorders, each
// typed input one step of undo.
(function () {
  "use strict";

  const ns = /** @type {any} */ (window).Ostrel || ((/** @type {any} */ (window)).Ostrel = {});

  /**
   * @param {string} tag
   * @param {string} [className]
   * @param {string} [text]
   */
  function element(tag, className, text) {
    const made = document.createElement(tag);
    if (className) made.className = className;
    if (text !== undefined) made.textContent = text;
    return made;
  }

  /**
   * @param {Element} target
   * @param {string} text
   */
  function setText(target, text) {
    if (target.textContent !== text) target.textContent = text;
  }

  /**
   * Label and value pairs as a description list.
   * @param {LabelledText[]} lines
   */
  function linesList(lines) {
    const list = element("dl", "recorder-lines");
    for (const line of lines) list.append(element("dt", "", line.label), element("dd", "", line.text));
    return list;
  }

  class Recorders {
    /** @param {any} app */
    constructor(app) {
      this.app = app;
      const byId = (/** @type {string} */ id) => /** @type {HTMLElement} */ (document.getElementById(id));
      this.group = byId("recorders-group");
      this.title = byId("recorders-title");
      this.switchBox = /** @type {HTMLInputElement} */ (byId("recorders-on"));
      this.switchText = byId("recorders-switch");
      this.inputsGrid = byId("recorders-inputs");
      this.siteText = byId("recorders-site-text");
      this.siteLines = byId("recorders-site");
      this.refused = byId("recorders-refused");
      this.wrap = byId("recorders-wrap");
      this.table = /** @type {HTMLTableElement} */ (byId("recorders-table"));
      this.headRow = /** @type {HTMLTableRowElement} */ (this.table.tHead && this.table.tHead.rows[0]);
      this.body = this.table.tBodies[0];
      this.heldRow = byId("retention-held-row");
      this.heldLabel = byId("retention-held-label");
      this.heldText = byId("retentionHeldText");
      /** @type {HTMLInputElement | null} */
      this.nameInput = null;
      /** @type {Record<string, any>} */
      this.fields = {};
      /** The headings drawn, so that the same ones are left as they are. */
      this.columnsKey = "";
      this.switchBox.addEventListener("change", () => this.send({ on: this.switchBox.checked }));
    }

    /**
     * The inputs, made once from the module's labels and keys.
     * @param {RecordersView} recorders
     */
    build(recorders) {
      const nameId = "recorderName";
      const nameLabel = /** @type {HTMLLabelElement} */ (element("label", "", recorders.nameLabel));
      nameLabel.htmlFor = nameId;
      const nameField = element("div", "field");
      this.nameInput = /** @type {HTMLInputElement} */ (element("input"));
      Object.assign(this.nameInput, { type: "text", id: nameId, name: nameId, autocomplete: "off", spellcheck: false, size: 16 });
      this.nameInput.addEventListener("input", () => {
        const name = this.nameInput ? this.nameInput.value : "";
        this.send({ name, typing: "name" });
      });
      nameField.append(this.nameInput);
      this.inputsGrid.append(nameLabel, nameField);
      for (const input of recorders.inputs) {
        const label = /** @type {HTMLLabelElement} */ (element("label", "", input.label));
        label.htmlFor = input.key;
        const field = element("div", "field");
        const box = /** @type {HTMLInputElement} */ (element("input"));
        Object.assign(box, { type: "text", id: input.key, name: input.key, autocomplete: "off", spellcheck: false, size: 8 });
        box.inputMode = input.range.decimals === 0 ? "numeric" : "decimal";
        field.append(box);
        this.inputsGrid.append(label, field);
        const key = input.key;
        this.fields[key] = new ns.NumberField(box, {
          client: this.app.client,
          key,
          onText: (/** @type {string} */ text) => this.send({ [key]: ns.numberOrText(text), typing: key }),
          onCommit: () => this.app.draw(),
          step: () => input.range,
        });
      }
    }

    /** @param {RecordersChange} change */
    send(change) {
      return this.app.change("setRecorders", change);
    }

    /** @param {View} view */
    draw(view) {
      this.drawRetentionHeld(view);
      const recorders = view.recorders;
      if (!recorders) return;
      if (!this.nameInput) this.build(recorders);
      this.title.textContent = recorders.title;
      this.switchText.textContent = recorders.switchText;
      this.switchBox.checked = recorders.on;
      this.group.classList.toggle("recorders-off", !recorders.on);
      const focused = document.activeElement;
      if (this.nameInput && focused !== this.nameInput) this.nameInput.value = recorders.name;
      if (this.nameInput) this.nameInput.disabled = !recorders.on;
      for (const input of recorders.inputs) {
        const field = this.fields[input.key];
        if (!field) continue;
        if (focused !== field.input) field.set(String(input.value));
        field.input.disabled = !recorders.on;
      }
      this.drawFigures(recorders);
    }

    /** @param {RecordersView} recorders */
    drawFigures(recorders) {
      setText(this.siteText, recorders.siteText);
      this.siteText.hidden = !recorders.on;
      this.siteLines.replaceChildren(linesList(recorders.site));
      this.refused.replaceChildren(...recorders.refused.map((text) => element("li", "", text)));
      this.refused.hidden = recorders.refused.length === 0;
      this.wrap.hidden = recorders.items.length === 0;
      const columnsKey = JSON.stringify(recorders.columns);
      if (columnsKey !== this.columnsKey) {
        this.columnsKey = columnsKey;
        this.headRow.replaceChildren(...recorders.columns.map((heading) => {
          const cell = element("th", "", heading);
          cell.setAttribute("scope", "col");
          return cell;
        }));
      }
      this.drawRows(recorders.items);
    }

    /**
     * A row per recorder, changing only the cells whose text changed: a site of a thousand
     * recorders redraws the few figures an edit moves.
     * @param {string[][]} items
     */
    drawRows(items) {
      const rows = this.body.rows;
      while (rows.length > items.length) this.body.deleteRow(-1);
      items.forEach((texts, index) => {
        const row = index < rows.length ? rows[index] : this.body.insertRow();
        const cells = row.cells;
        while (cells.length > texts.length) row.deleteCell(-1);
        texts.forEach((text, column) => {
          const cell = column < cells.length ? cells[column] : row.appendChild(element(column === 0 ? "th" : "td"));
          if (column === 0 && !cell.hasAttribute("scope")) cell.setAttribute("scope", "row");
          setText(cell, text);
        });
      });
    }

    /** @param {View} view */
    drawRetentionHeld(view) {
      const held = view.planning && view.planning.retentionHeld;
      this.heldRow.hidden = !held || !held.used;
      if (!held) return;
      this.heldLabel.textContent = held.label;
      this.heldText.textContent = held.text;
    }
  }

  ns.Recorders = Recorders;
})();
