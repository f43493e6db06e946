// @ts-check
// The configuration list (a table of view().rows, several rows selectable) and the chart of
// view().chart under it, stacked by the four parts. The table draws only the rows in view and
// a few around them, as a model view does: a plan of any size is drawn in one short task.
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

  /**
   * Rows drawn beyond each end of the list's visible part, so that a scroll of a few rows shows
   * rows already there.
   */
  const OVERSCAN = 12;
  /** A row's height until one is drawn and measured. */
  const FIRST_ROW_HEIGHT = 24;
  /** Rows drawn when the list has no height yet (hidden, or not laid out). */
  const ROWS_WITHOUT_HEIGHT = 40;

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
      /** The view's rows; only those in view (and a few around them) are drawn. */
      /** @type {{cells: string[], outOfRange?: number[]}[]} */
      this.rows = [];
      /** The first row drawn: the table's body holds the rows from it on. */
      this.first = 0;
      /** The height of a drawn row, measured once one is drawn (0: not yet). */
      this.rowHeight = 0;
      /** The widths the columns have had since the view was drawn: a scroll never narrows them. */
      /** @type {number[]} */
      this.widths = [];
      this.wrap = /** @type {HTMLElement} */ (this.table.parentElement);
      this.wrap.addEventListener("scroll", () => this.drawInView(), { passive: true });
      if (typeof ResizeObserver === "function") new ResizeObserver(() => this.drawInView()).observe(this.wrap);
      this.table.addEventListener("mousedown", (event) => this.onMouseDown(event));
      this.table.addEventListener("dblclick", (event) => this.onDoubleClick(event));
      this.table.addEventListener("keydown", (event) => this.onKeyDown(event));
      this.table.addEventListener("focus", () => {
        if (this.current < 0 && this.rowCount > 0) this.selectOnly(0);
      });
    }

    /**
     * @param {any} view
     * @returns {Promise<void>} settled once the list shows the view's rows
     */
    draw(view) {
      this.drawHead(view.columns || []);
      const drawn = this.drawRows(view.rows || []);
      this.drawChart(view);
      return drawn;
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
     * Takes the view's rows and draws those in view.
     * @param {{cells: string[], outOfRange?: number[]}[]} rows
     * @returns {Promise<void>} as draw
     */
    drawRows(rows) {
      this.rows = rows;
      this.rowCount = rows.length;
      this.table.setAttribute("aria-rowcount", String(rows.length + 1));
      // The selection keeps to the rows that are left.
      if ([...this.selected].some((row) => row >= rows.length)) {
        this.selected = new Set([...this.selected].filter((row) => row < rows.length));
      }
      if (this.current >= rows.length) this.current = rows.length - 1;
      if (this.anchor >= rows.length) this.anchor = this.current;
      if (rows.length > 0 && this.selected.size === 0 && this.current >= 0) this.selected.add(this.current);
      this.widths = [];
      this.drawInView();
      this.showSelection(false);
      return Promise.resolve();
    }

    /** @returns {number} the height of the sticky heading row */
    headHeight() {
      const head = this.table.tHead;
      return head ? head.offsetHeight : 0;
    }

    /**
     * Draws the rows in the list's visible part and a few around them; the table's margins
     * stand for the rows above and below, so that the scroll bar is the whole list's.
     */
    drawInView() {
      const count = this.rows.length;
      const height = this.rowHeight || FIRST_ROW_HEIGHT;
      const visible = this.wrap.clientHeight;
      const top = Math.max(0, this.wrap.scrollTop - this.headHeight());
      const shownRows = visible > 0 ? Math.ceil(visible / height) : ROWS_WITHOUT_HEIGHT;
      const first = Math.max(0, Math.min(Math.floor(top / height), count - shownRows) - OVERSCAN);
      const last = Math.min(count, Math.floor(top / height) + shownRows + OVERSCAN);
      this.drawRange(first, Math.max(first, last));
      if (!this.rowHeight && this.body.rows.length > 0) {
        const measured = this.body.rows[0].getBoundingClientRect().height;
        if (measured > 0) {
          this.rowHeight = measured;
          if (Math.abs(measured - height) > 0.5) this.drawInView();
          return;
        }
      }
      this.keepColumnWidths();
    }

    /**
     * Makes the body hold the rows from first to last (not included), changing only the
     * rows that differ.
     * @param {number} first
     * @param {number} last
     */
    drawRange(first, last) {
      const body = this.body;
      const wanted = last - first;
      while (body.rows.length > wanted) body.deleteRow(-1);
      /** @type {DocumentFragment | null} */
      let fragment = null;
      for (let index = first; index < last; ++index) {
        const at = index - first;
        const existing = at < body.rows.length ? body.rows[at] : null;
        const tr = existing || document.createElement("tr");
        const row = this.rows[index];
        const key = JSON.stringify(row);
        const drawn = /** @type {any} */ (tr);
        if (drawn.rowKey !== key || tr.dataset.row !== String(index)) {
          tr.id = "config-row-" + index;
          tr.dataset.row = String(index);
          tr.setAttribute("aria-rowindex", String(index + 2));
          this.fillRow(tr, row);
          drawn.rowKey = key;
        }
        this.showRowSelection(tr, index);
        if (!existing) {
          if (!fragment) fragment = document.createDocumentFragment();
          fragment.appendChild(tr);
        }
      }
      if (fragment) body.appendChild(fragment);
      this.first = first;
      const height = this.rowHeight || FIRST_ROW_HEIGHT;
      this.table.style.marginTop = first * height + "px";
      this.table.style.marginBottom = (this.rows.length - last) * height + "px";
      this.showActive();
    }

    /** Each column keeps the widest it has been since the view was drawn. */
    keepColumnWidths() {
      const headings = this.head.cells;
      for (let column = 0; column < headings.length; ++column) {
        const th = headings[column];
        const width = th.getBoundingClientRect().width;
        if (width > (this.widths[column] || 0) + 0.5) {
          this.widths[column] = width;
          th.style.minWidth = width + "px";
        }
      }
    }

    /** @param {number} row @returns {HTMLTableRowElement | null} the row's drawn element */
    drawnRow(row) {
      const at = row - this.first;
      return at >= 0 && at < this.body.rows.length ? this.body.rows[at] : null;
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
     * Shows the selection on the drawn rows (the others take it when they are drawn).
     * @param {boolean} scroll whether the current row is scrolled into view
     */
    showSelection(scroll) {
      if (scroll && this.current >= 0) this.scrollToRow(this.current);
      const rows = this.body.rows;
      for (let at = 0; at < rows.length; ++at) this.showRowSelection(rows[at], this.first + at);
      this.showActive();
      if (this.handlers.onSelectionChanged) this.handlers.onSelectionChanged();
    }

    /**
     * @param {HTMLTableRowElement} tr
     * @param {number} index
     */
    showRowSelection(tr, index) {
      const selected = this.selected.has(index) ? "true" : "false";
      if (tr.getAttribute("aria-selected") !== selected) tr.setAttribute("aria-selected", selected);
      const current = index === this.current;
      if (tr.classList.contains("current") !== current) tr.classList.toggle("current", current);
    }

    /** The current row, when drawn, is the active one. */
    showActive() {
      const row = this.current >= 0 ? this.drawnRow(this.current) : null;
      if (row) this.table.setAttribute("aria-activedescendant", row.id);
      else this.table.removeAttribute("aria-activedescendant");
    }

    /**
     * Scrolls the list so that the row shows whole below the heading, then draws what is in view.
     * @param {number} row
     */
    scrollToRow(row) {
      const height = this.rowHeight || FIRST_ROW_HEIGHT;
      const head = this.headHeight();
      const rowTop = head + row * height;
      const wrap = this.wrap;
      if (rowTop - head < wrap.scrollTop) wrap.scrollTop = rowTop - head;
      else if (rowTop + height > wrap.scrollTop + wrap.clientHeight) wrap.scrollTop = rowTop + height - wrap.clientHeight;
      this.drawInView();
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
      const page = Math.max(1, Math.floor((this.wrap.clientHeight - this.headHeight()) / (this.rowHeight || FIRST_ROW_HEIGHT)));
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
