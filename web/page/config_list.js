// @ts-check
// The configuration list (a table of view().rows, several rows selectable) and the chart of
// view().chart under it, stacked by the four parts.
(function () {
  "use strict";

  const ns = /** @type {any} */ (window).Ostrel || ((/** @type {any} */ (window)).Ostrel = {});

  /** The chart's parts: the view's figure of each and its colour class. */
  const PARTS = [
    { key: "videoTB", className: "part-video" },
    { key: "alarmTB", className: "part-alarm" },
    { key: "metaDataTB", className: "part-meta" },
    { key: "motionTB", className: "part-motion" },
  ];

  /** Rows changed in the task of a view: the screenful of a tall window. */
  const FIRST_ROWS = 40;
  /**
   * Rows changed in each later task, one a frame: every frame lays out the whole table, so that
   * a few rows more a frame keep a plan of a thousand rows under 50 ms a frame.
   */
  const ROWS_PER_FRAME = 25;
  /**
   * Rows whose selection changes in a frame once the rows around the current one have theirs
   * (a selection restyles each of its row's cells, a few times cheaper than drawing the row).
   */
  const SELECTIONS_PER_FRAME = 200;

  /**
   * Runs next at the next frame; where the page has no frames (a hidden tab) a moment later.
   * @param {() => void} next
   */
  function nextFrame(next) {
    let ran = false;
    const once = () => {
      if (ran) return;
      ran = true;
      next();
    };
    requestAnimationFrame(once);
    setTimeout(once, 100);
  }

  /**
   * @param {string} tag
   * @param {string} [className]
   * @param {string} [text]
   */
  function make(tag, className, text) {
    const element = document.createElement(tag);
    if (className) element.className = className;
    if (text !== undefined) element.textContent = text;
    return element;
  }

  class ConfigList {
    /**
     * @param {{onEdit: (row: number) => void,
     *          onCopy: (rows: number[]) => void, onSelectionChanged?: () => void}} handlers
     */
    constructor(handlers) {
      this.handlers = handlers;
      this.table = /** @type {HTMLTableElement} */ (document.getElementById("config-list"));
      this.head = /** @type {HTMLTableRowElement} */ (this.table.tHead && this.table.tHead.rows[0]);
      this.body = /** @type {HTMLTableSectionElement} */ (this.table.tBodies[0]);
      this.legend = /** @type {HTMLElement} */ (document.getElementById("chart-legend"));
      this.bars = /** @type {HTMLElement} */ (document.getElementById("chart-bars"));
      /** @type {Set<number>} */
      this.selected = new Set();
      this.current = -1;
      this.anchor = -1;
      this.rowCount = 0;
      /** @type {string} */
      this.columnsKey = "";
      /** The key of each row shown (its view's row as JSON), to redraw only rows that changed. */
      /** @type {string[]} */
      this.keys = [];
      /** The rows of the view being drawn and the first of them not drawn yet. */
      /** @type {{cells: string[], outOfRange?: number[]}[]} */
      this.pending = [];
      this.nextRow = 0;
      /** Counts the views drawn: a newer view ends the drawing of an older one. */
      this.generation = 0;
      /** The current row, once drawn, is scrolled into view. */
      this.scrollWanted = false;
      /** The first drawn row whose selection may differ from what it shows (-1: none). */
      this.selectionFrom = -1;
      /** @type {(() => void)[]} */
      this.waiting = [];
      this.table.addEventListener("mousedown", (event) => this.onMouseDown(event));
      this.table.addEventListener("dblclick", (event) => this.onDoubleClick(event));
      this.table.addEventListener("keydown", (event) => this.onKeyDown(event));
      this.table.addEventListener("focus", () => {
        if (this.current < 0 && this.rowCount > 0) this.selectOnly(0);
      });
    }

    /**
     * @param {any} view
     * @returns {Promise<void>} settled once the list shows all of the view's rows (or a newer
     *     view's)
     */
    draw(view) {
      this.drawHead(view.columns || []);
      const drawn = this.drawRows(view.rows || []);
      this.drawChart(view);
      return drawn;
    }

    /** @returns {Promise<void>} settled once no view is left to draw */
    drawn() {
      if (!this.busy()) return Promise.resolve();
      return new Promise((resolve) => this.waiting.push(resolve));
    }

    /** @param {string[]} columns */
    drawHead(columns) {
      const key = JSON.stringify(columns);
      if (key === this.columnsKey) return;
      this.columnsKey = key;
      this.head.replaceChildren(
        ...columns.map((heading) => {
          const th = make("th", "", heading);
          th.setAttribute("scope", "col");
          return th;
        }),
      );
    }

    /**
     * Shows the rows: those already shown are changed where they differ, the first ones at once
     * and the rest in later tasks.
     * @param {{cells: string[], outOfRange?: number[]}[]} rows
     * @returns {Promise<void>} as draw
     */
    drawRows(rows) {
      this.rowCount = rows.length;
      const generation = ++this.generation;
      const shown = this.body.rows;
      if (shown.length > rows.length) {
        // At once: removing rows from the end lays out no other row.
        const range = document.createRange();
        range.setStartBefore(shown[rows.length]);
        range.setEndAfter(/** @type {Node} */ (this.body.lastChild));
        range.deleteContents();
        this.keys.length = rows.length;
      }
      this.table.setAttribute("aria-rowcount", String(rows.length + 1));
      // The selection keeps to the rows that are left.
      const kept = [...this.selected].filter((row) => row < rows.length);
      this.selected = new Set(kept);
      if (this.current >= rows.length) this.current = rows.length - 1;
      if (this.anchor >= rows.length) this.anchor = this.current;
      if (rows.length > 0 && this.selected.size === 0 && this.current >= 0) this.selected.add(this.current);
      this.pending = rows;
      this.nextRow = 0;
      this.drawSome(FIRST_ROWS);
      this.showSelection(false);
      if (this.nextRow >= rows.length) {
        this.settle();
        return this.drawn();
      }
      this.table.setAttribute("aria-busy", "true");
      const drawn = this.drawn();
      const more = () => {
        if (generation !== this.generation) return;
        this.drawSome(ROWS_PER_FRAME);
        if (this.nextRow < this.pending.length) nextFrame(more);
        else this.settle();
      };
      nextFrame(more);
      return drawn;
    }

    /** @returns {boolean} whether rows or their selection are still to be drawn */
    busy() {
      return this.nextRow < this.pending.length || this.selectionFrom >= 0;
    }

    /**
     * Draws the pending rows, up to most of them that differ from what is shown.
     * @param {number} most
     */
    drawSome(most) {
      const rows = this.pending;
      const shown = this.body.rows;
      const existing = shown.length;
      /** @type {DocumentFragment | null} */
      let fragment = null;
      let changed = 0;
      let index = this.nextRow;
      for (; index < rows.length && changed < most; ++index) {
        const row = rows[index];
        const key = JSON.stringify(row);
        if (index < existing) {
          if (this.keys[index] === key) continue;
          this.fillRow(shown[index], row);
        } else {
          const tr = document.createElement("tr");
          tr.id = "config-row-" + index;
          tr.dataset.row = String(index);
          tr.setAttribute("aria-rowindex", String(index + 2));
          tr.setAttribute("aria-selected", this.selected.has(index) ? "true" : "false");
          if (index === this.current) tr.classList.add("current");
          this.fillRow(tr, row);
          if (!fragment) fragment = document.createDocumentFragment();
          fragment.appendChild(tr);
        }
        this.keys[index] = key;
        ++changed;
      }
      if (fragment) this.body.appendChild(fragment);
      this.nextRow = index;
      if (this.current >= existing && this.current < shown.length) this.showCurrent();
    }

    /**
     * Makes a row's cells those of the view's row, changing only the cells that differ.
     * @param {HTMLTableRowElement} tr
     * @param {{cells: string[], outOfRange?: number[]}} row
     */
    fillRow(tr, row) {
      const out = row.outOfRange || [];
      const cells = tr.cells;
      while (cells.length > row.cells.length) tr.deleteCell(-1);
      row.cells.forEach((text, column) => {
        const td = column < cells.length ? cells[column] : tr.appendChild(document.createElement("td"));
        if (td.textContent !== text) td.textContent = text;
        const invalid = out.includes(column);
        if (td.classList.contains("out-of-range") !== invalid) td.classList.toggle("out-of-range", invalid);
        if (invalid) td.setAttribute("aria-invalid", "true");
        else if (td.hasAttribute("aria-invalid")) td.removeAttribute("aria-invalid");
      });
    }

    /** Once the whole view and its selection are shown, whoever waits for it goes on. */
    settle() {
      if (this.busy()) return;
      this.table.removeAttribute("aria-busy");
      const waiting = this.waiting;
      this.waiting = [];
      for (const resolve of waiting) resolve();
    }

    /** @param {any} view */
    drawChart(view) {
      const breakdown = Array.isArray(view.breakdown) ? view.breakdown : [];
      this.legend.replaceChildren(
        ...breakdown.map((/** @type {{part: string, text: string}} */ part, /** @type {number} */ index) => {
          const item = make("span", "legend-item");
          const swatch = make("span", "swatch " + (PARTS[index] ? PARTS[index].className : ""));
          swatch.setAttribute("aria-hidden", "true");
          item.append(swatch, make("span", "legend-part", part.part + ":"), make("span", "legend-text", part.text));
          return item;
        }),
      );
      const chart = view.chart || {};
      /** @type {any[]} */
      const bars = Array.isArray(chart) ? chart : Array.isArray(chart.bars) ? chart.bars : [];
      let largest = 0;
      for (const bar of bars) largest = Math.max(largest, Number(bar.totalTB) || 0);
      // Bars already shown are changed where they differ.
      const shown = this.bars.children;
      while (shown.length > bars.length) /** @type {Element} */ (this.bars.lastElementChild).remove();
      const fragment = document.createDocumentFragment();
      bars.forEach((bar, index) => {
        const key = JSON.stringify([bar, largest]);
        const existing = /** @type {HTMLElement | undefined} */ (shown[index]);
        if (existing && existing.dataset.key === key) return;
        const row = this.makeBar(bar, largest);
        row.dataset.key = key;
        if (existing) existing.replaceWith(row);
        else fragment.appendChild(row);
      });
      this.bars.appendChild(fragment);
    }

    /**
     * @param {any} bar
     * @param {number} largest the largest bar's total, the scale
     */
    makeBar(bar, largest) {
      const row = make("div", "chart-row");
      row.setAttribute("role", "listitem");
      const label = make("span", "chart-label", bar.label);
      label.title = bar.label;
      const track = make("span", "chart-track");
      const shape = make("span", "chart-bar");
      shape.setAttribute("aria-hidden", "true");
      const total = Number(bar.totalTB) || 0;
      const share = largest > 0 ? total / largest : 0;
      shape.style.width = "calc((100% - 9em) * " + share.toFixed(6) + ")";
      for (const part of PARTS) {
        const value = Number(bar[part.key]) || 0;
        if (value <= 0 || total <= 0) continue;
        const piece = make("span", part.className);
        piece.style.width = ((value / total) * 100).toFixed(4) + "%";
        shape.appendChild(piece);
      }
      track.append(shape, make("span", "chart-total", bar.totalText));
      row.append(label, track);
      row.title = bar.label + ": " + bar.totalText;
      return row;
    }

    /** @returns {number[]} the selected rows, in order */
    selectedRows() {
      return [...this.selected].sort((a, b) => a - b);
    }

    /** @returns {number | null} */
    firstSelected() {
      const rows = this.selectedRows();
      return rows.length ? rows[0] : null;
    }

    /**
     * Makes one row the selection and the current row.
     * @param {number} row
     */
    selectOnly(row) {
      if (this.rowCount === 0) return;
      const clamped = Math.max(0, Math.min(this.rowCount - 1, row));
      this.selected = new Set([clamped]);
      this.current = clamped;
      this.anchor = clamped;
      this.showSelection(true);
    }

    /**
     * @param {number} from
     * @param {number} to
     */
    selectRange(from, to) {
      const low = Math.min(from, to);
      const high = Math.max(from, to);
      this.selected = new Set();
      for (let row = low; row <= high; ++row) this.selected.add(row);
      this.current = to;
      this.showSelection(true);
    }

    /**
     * Shows the selection: at once on the rows around the current one, then on the others from
     * the first, a number of rows a frame, so that selecting every row of a large plan does not
     * restyle them all in one task.
     * @param {boolean} scroll
     */
    showSelection(scroll) {
      const rows = this.body.rows;
      const around = Math.max(0, this.current);
      for (let i = Math.max(0, around - FIRST_ROWS); i < Math.min(rows.length, around + FIRST_ROWS); ++i) {
        this.showRowSelection(rows[i], i);
      }
      const sweeping = this.selectionFrom >= 0;
      this.selectionFrom = 0;
      this.sweepSelection(SELECTIONS_PER_FRAME);
      if (this.selectionFrom >= 0 && !sweeping) {
        this.table.setAttribute("aria-busy", "true");
        const more = () => {
          if (this.selectionFrom >= 0) this.sweepSelection(SELECTIONS_PER_FRAME);
          if (this.selectionFrom >= 0) nextFrame(more);
          else this.settle();
        };
        nextFrame(more);
      }
      if (scroll) this.scrollWanted = true;
      if (this.current >= 0 && this.current < rows.length) {
        this.showCurrent();
      } else {
        // A current row not drawn yet is shown (and scrolled to) when it is.
        if (this.current < 0) this.scrollWanted = false;
        this.table.removeAttribute("aria-activedescendant");
      }
      if (this.handlers.onSelectionChanged) this.handlers.onSelectionChanged();
    }

    /**
     * Gives the drawn rows from selectionFrom their selection, up to most rows that change.
     * @param {number} most
     */
    sweepSelection(most) {
      const rows = this.body.rows;
      let changed = 0;
      let index = this.selectionFrom;
      for (; index < rows.length && changed < most; ++index) {
        if (this.showRowSelection(rows[index], index)) ++changed;
      }
      this.selectionFrom = index < rows.length ? index : -1;
    }

    /**
     * @param {HTMLTableRowElement} tr
     * @param {number} index
     * @returns {boolean} whether the row's selection changed
     */
    showRowSelection(tr, index) {
      let changed = false;
      const selected = this.selected.has(index) ? "true" : "false";
      if (tr.getAttribute("aria-selected") !== selected) {
        tr.setAttribute("aria-selected", selected);
        changed = true;
      }
      const current = index === this.current;
      if (tr.classList.contains("current") !== current) {
        tr.classList.toggle("current", current);
        changed = true;
      }
      return changed;
    }

    /** The current row, drawn, becomes the active one and is scrolled to if that was asked. */
    showCurrent() {
      const row = this.body.rows[this.current];
      this.table.setAttribute("aria-activedescendant", row.id);
      if (this.scrollWanted) row.scrollIntoView({ block: "nearest" });
      this.scrollWanted = false;
    }

    /**
     * @param {Event} event
     * @returns {number}
     */
    rowOf(event) {
      const target = /** @type {HTMLElement} */ (event.target);
      const tr = target.closest && target.closest("tbody tr");
      if (!tr) return -1;
      return Number(/** @type {HTMLElement} */ (tr).dataset.row);
    }

    /** @param {MouseEvent} event */
    onMouseDown(event) {
      const row = this.rowOf(event);
      if (row < 0 || event.button !== 0) return;
      if (event.shiftKey) {
        event.preventDefault();
        this.selectRange(this.anchor >= 0 ? this.anchor : row, row);
      } else if (event.ctrlKey || event.metaKey) {
        event.preventDefault();
        if (this.selected.has(row)) this.selected.delete(row);
        else this.selected.add(row);
        this.current = row;
        this.anchor = row;
        this.showSelection(false);
      } else {
        this.selectOnly(row);
      }
      this.table.focus({ preventScroll: true });
    }

    /** @param {MouseEvent} event */
    onDoubleClick(event) {
      const row = this.rowOf(event);
      if (row < 0 || event.button !== 0) return;
      this.handlers.onEdit(row);
    }

    /** @param {KeyboardEvent} event */
    onKeyDown(event) {
      const count = this.rowCount;
      const page = Math.max(1, Math.floor(this.table.parentElement ? this.table.parentElement.clientHeight / 26 : 10));
      /** @type {number | null} */
      let target = null;
      const from = this.current < 0 ? -1 : this.current;
      const plain = !event.altKey && !event.metaKey;
      switch (event.key) {
        case "ArrowDown":
          target = Math.min(count - 1, from + 1);
          break;
        case "ArrowUp":
          target = Math.max(0, from - 1);
          break;
        case "PageDown":
          target = Math.min(count - 1, from + page);
          break;
        case "PageUp":
          target = Math.max(0, from - page);
          break;
        case "Home":
          target = 0;
          break;
        case "End":
          target = count - 1;
          break;
        case "a":
        case "A":
          if ((event.ctrlKey || event.metaKey) && count > 0) {
            event.preventDefault();
            this.selected = new Set(Array.from({ length: count }, (_, i) => i));
            this.showSelection(false);
          }
          return;
        case "c":
        case "C":
          if ((event.ctrlKey || event.metaKey) && !event.shiftKey && !event.altKey && this.selected.size > 0) {
            event.preventDefault();
            this.handlers.onCopy(this.selectedRows());
          }
          return;
        case " ":
          if (event.ctrlKey && this.current >= 0) {
            event.preventDefault();
            if (this.selected.has(this.current)) this.selected.delete(this.current);
            else this.selected.add(this.current);
            this.showSelection(false);
          }
          return;
        default:
          return;
      }
      if (!plain || count === 0 || target === null || target < 0) return;
      event.preventDefault();
      if (event.shiftKey) {
        if (this.anchor < 0) this.anchor = Math.max(0, from);
        this.selectRange(this.anchor, target);
      } else if (event.ctrlKey) {
        this.current = target;
        this.showSelection(true);
      } else {
        this.selectOnly(target);
      }
    }
  }

  ns.ConfigList = ConfigList;
})();
