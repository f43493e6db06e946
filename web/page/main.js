// @ts-check
// Wiring: starts the planner's worker, builds the parts of the page, draws every view the
// module returns and runs the commands of the buttons and keys.
(function () {
  "use strict";

  const ns = /** @type {any} */ (window).Ostrel || ((/** @type {any} */ (window)).Ostrel = {});

  const PAPER_LABELS = /** @type {Record<string, string>} */ ({ Letter: "US Letter" });
  /** The paper last chosen, in localStorage. */
  const PAPER_KEY = "ostrel-planner.paper";
  /** Regions whose locales measure in US units (Qt's ImperialUSSystem), where Letter is the default. */
  const US_UNIT_REGIONS = new Set(["US", "UM", "LR", "MM"]);

  /**
   * The paper of the user's locale: Letter where it measures in US units, else A4. A language
   * without a region counts as its likeliest one ("en" as en-US).
   * @param {readonly string[]} languages
   */
  function localePaper(languages) {
    const first = languages && languages.length ? languages[0] : "";
    let region = "";
    try {
      const locale = new Intl.Locale(first);
      region = locale.region || locale.maximize().region || "";
    } catch (error) {
      region = "";
    }
    return US_UNIT_REGIONS.has(region.toUpperCase()) ? "Letter" : "A4";
  }

  /** @param {string} id */
  function byId(id) {
    return /** @type {HTMLElement} */ (document.getElementById(id));
  }

  /**
   * Puts text on the clipboard: through the clipboard API, else (where the page's origin is
   * refused it, as file:// may be) through a selected hidden textarea and the copy command.
   * @param {string} text
   * @returns {Promise<boolean>} whether the text reached the clipboard
   */
  async function writeClipboard(text) {
    try {
      if (navigator.clipboard && typeof navigator.clipboard.writeText === "function") {
        await navigator.clipboard.writeText(text);
        return true;
      }
    } catch (error) {
      /* refused: the copy command below */
    }
    const focused = document.activeElement;
    const area = document.createElement("textarea");
    area.value = text;
    area.setAttribute("readonly", "");
    area.setAttribute("aria-hidden", "true");
    area.tabIndex = -1;
    area.className = "clipboard-text";
    document.body.appendChild(area);
    let copied = false;
    try {
      area.select();
      copied = document.execCommand("copy");
    } catch (error) {
      copied = false;
    } finally {
      area.remove();
      if (focused instanceof HTMLElement && focused.isConnected) focused.focus({ preventScroll: true });
    }
    return copied;
  }

  class App {
    /**
     * @param {PlannerClient} client
     * @param {Vocabularies} vocabularies
     * @param {PlannerTexts} texts
     */
    constructor(client, vocabularies, texts) {
      this.client = client;
      this.vocabularies = vocabularies;
      /** Every caption, message and question the page shows of its own accord: the module's. */
      this.texts = texts;
      ns.messages.setProgramTitle(texts.programTitle);
      /** The page's own font reaches the module when a report first needs it, not at start. */
      this.pageFontGiven = false;
      /** @type {View | null} */
      this.view = null;
      /** Views in the order they were asked for: the newest asked, and the one shown. */
      this.viewsAsked = 0;
      this.viewShown = 0;
      /** The ticket of the view whose copy was kept last. */
      this.copyKept = 0;
      this.version = 0;
      this.busy = false;
      this.list = new ns.ConfigList({
        onEdit: (/** @type {number} */ row) => this.command(() => this.editRow(row)),
        onCopy: (/** @type {number[]} */ rows) => this.command(() => this.copyRows(rows)),
      });
      this.editor = new ns.Editor(client, this.vocabularies, texts);
      ns.keepRoomForResults(texts.longestResults);
      this.planning = new ns.Planning(this);
      this.site = new ns.SitePlanning(this);
      this.recorders = new ns.Recorders(this);
      this.project = new ns.ProjectDetails(this);
      this.renamer = new ns.RenameDialog(this);
      this.files = new ns.Files(this);
      this.history = new ns.History(this);
      this.paper = /** @type {HTMLSelectElement} */ (byId("paper"));
      const papers = Array.isArray(this.vocabularies.papers) ? this.vocabularies.papers : ["A4", "Letter"];
      this.paper.replaceChildren(
        ...papers.map((/** @type {string} */ paper) => {
          const option = document.createElement("option");
          option.value = paper;
          option.textContent = PAPER_LABELS[paper] || paper;
          return option;
        }),
      );
      this.wire();
    }

    /**
     * The paper the page starts with: the one chosen on an earlier visit, else the locale's.
     * @returns {string}
     */
    startPaper() {
      const papers = [...this.paper.options].map((option) => option.value);
      let chosen = null;
      try {
        chosen = localStorage.getItem(PAPER_KEY);
      } catch (error) {
        chosen = null;
      }
      if (chosen && papers.includes(chosen)) return chosen;
      const fromLocale = localePaper(navigator.languages || [navigator.language]);
      return papers.includes(fromLocale) ? fromLocale : papers[0] || "A4";
    }

    /**
     * The planning or disk input of a target, whose undo and redo keys go to the plan.
     * @param {EventTarget | null} target
     * @returns {any} the NumberField, or null
     */
    planFieldOf(target) {
      const fields = [this.planning.duration, this.planning.available, ...Object.values(this.site.fields)];
      return fields.find((field) => field.input === target) || null;
    }

    /**
     * Shows the plan's value in a planning or disk input, which the drawing leaves alone while
     * it has the focus (after an undo in it, say).
     * @param {any} field a NumberField of planFieldOf
     */
    showPlanValue(field) {
      const view = this.view;
      if (!view) return;
      const planning = view.planning;
      /** @type {string | number | undefined} */
      let value;
      if (field === this.planning.duration) {
        value = planning.expectedText;
      } else if (field === this.planning.available) {
        value = planning.availableStorageSpace;
      } else {
        const key = Object.keys(this.site.fields).find((name) => this.site.fields[name] === field);
        value = key ? view.disks[/** @type {DiskKey} */ (key)] : undefined;
      }
      if (value === undefined || value === null) return;
      ns.tip.hideFor(field.input);
      field.set(String(value));
    }

    wire() {
      /** @type {[string, () => Promise<any>][]} */
      const buttons = [
        ["add", () => this.add()],
        ["edit", () => this.edit()],
        ["rename", () => this.rename()],
        ["new-plan", () => this.newPlan()],
        ["duplicate", () => this.duplicate()],
        ["delete", () => this.remove()],
        ["open", () => this.files.open()],
        ["save", () => this.files.save()],
        ["save-as", () => this.files.saveAs()],
        ["export-csv", () => this.files.exportCsv()],
        ["print", () => this.files.print()],
        ["project-details", () => this.projectDetails()],
      ];
      for (const [id, run] of buttons) byId(id).addEventListener("click", () => this.command(run));
      this.paper.addEventListener("change", async () => {
        try {
          localStorage.setItem(PAPER_KEY, this.paper.value);
        } catch (error) {
          /* storage not available: chosen for this visit */
        }
        await this.call("setPaper", this.paper.value);
        await this.refresh();
      });
      ns.keys.listen({
        isPlanField: (/** @type {EventTarget | null} */ target) => !!this.planFieldOf(target),
        list: this.list.table,
        blocked: () => this.modalOpen(),
        run: (/** @type {string} */ command, /** @type {EventTarget | null} */ target) => this.runKey(command, target),
      });
      this.client.onProgress((/** @type {string} */ text) => this.showProgress(text));
    }

    /**
     * Calls the planner.
     * @template {PlannerMethod} M
     * @param {M} method
     * @param {Parameters<PlannerCalls[M]>} args
     * @returns {Promise<ReturnType<PlannerCalls[M]>>}
     */
    call(method, ...args) {
      return this.client.call(method, ...args);
    }

    /**
     * Asks for the view and draws it. After a change the plan's bytes come in the same round
     * trip, and the copy of unsaved work is kept before the page shows the change.
     * @param {boolean} [changed]
     */
    /** Gives the module the font the page carries, once, before any font of the user's. */
    async givePageFont() {
      if (this.pageFontGiven) return;
      this.pageFontGiven = true;
      const font = ns.inlinedFont();
      if (font) await this.client.call("addFont", font.bytes, font.name);
    }

    async refresh(changed = false) {
      const ticket = ++this.viewsAsked;
      const viewAsked = this.call("view");
      const copyAsked = this.askCopy(changed);
      return this.present(await viewAsked, copyAsked, changed, ticket);
    }

    /**
     * Draws a view the module already gave (with an opened plan, say).
     * @param {any} view
     * @param {boolean} [changed]
     */
    async show(view, changed = false) {
      return this.present(view, this.askCopy(changed), changed, ++this.viewsAsked);
    }

    /**
     * A small plan's copy is kept before the change shows; a large one's a moment later, so
     * that typing does not wait for it.
     * @param {boolean} changed
     * @returns {Promise<any> | null}
     */
    askCopy(changed) {
      return changed && this.history.copyIsQuick() ? this.call("saveCopy").catch(() => null) : null;
    }

    /**
     * Shows a view unless one asked for after it is shown already: a late answer would show an
     * older plan. Copies are kept in the same order: an older one never replaces a newer one.
     * @param {any} view
     * @param {Promise<any> | null} copyAsked
     * @param {boolean} changed
     * @param {number} ticket of viewsAsked, when it was asked for
     */
    async present(view, copyAsked, changed, ticket) {
      const newest = ticket > this.viewShown;
      if (newest) {
        this.viewShown = ticket;
        this.view = view;
      }
      if (copyAsked) {
        const copy = await copyAsked;
        if (ticket > this.copyKept) {
          this.copyKept = ticket;
          this.history.keep(view, copy);
        }
      } else if (changed) {
        this.history.keepSoon();
      }
      if (newest) this.draw();
      return this.view;
    }

    /** Draws the last view. */
    draw() {
      const view = this.view;
      if (!view) return;
      const listDrawn = this.list.draw(view);
      this.planning.draw(view);
      this.site.draw(view);
      this.recorders.draw(view);
      this.history.draw(view);
      if (view.paper && this.paper.value !== view.paper) this.paper.value = view.paper;
      document.title = view.title;
      byId("window-title").textContent = view.title;
      document.body.dataset.modified = view.modified ? "1" : "0";
      this.version += 1;
      // A large list is drawn over several frames: the version says the whole view is shown.
      const version = this.version;
      listDrawn.then(() => {
        if (version === this.version) document.body.dataset.version = String(version);
      });
    }

    /**
     * A change of the plan: its messages are shown, the view drawn again, the copy kept.
     * @template {"remove" | "rename" | "newPlan" | "setPlanning" | "setDisks" | "setRecorders" | "setProject"} M
     * @param {M} method
     * @param {Parameters<PlannerCalls[M]>} args
     * @returns {Promise<Outcome | null>}
     */
    async change(method, ...args) {
      let outcome;
      try {
        outcome = await this.call(method, ...args);
      } catch (error) {
        await this.showError(error);
        await this.refresh();
        return null;
      }
      await ns.messages.showAll(outcome.messages);
      await this.refresh(true);
      return outcome;
    }

    hasUnsavedWork() {
      return !!(this.view && this.view.modified);
    }

    modalOpen() {
      return !!document.querySelector("dialog[open]");
    }

    idle() {
      return !this.busy && !this.modalOpen();
    }

    /**
     * Runs one command at a time; an unexpected failure is shown.
     * @param {() => Promise<any>} run
     */
    async command(run) {
      if (!this.idle()) return;
      this.busy = true;
      try {
        await run();
      } catch (error) {
        await this.showError(error);
      } finally {
        this.busy = false;
      }
    }

    /** @param {any} error */
    async showError(error) {
      console.error(error);
      await ns.messages.inform(ns.messages.programTitle(), String(error && error.message ? error.message : error));
    }

    /** @param {string} text */
    showProgress(text) {
      const progress = byId("progress");
      byId("progress-text").textContent = text;
      progress.hidden = !text;
      document.body.setAttribute("aria-busy", text ? "true" : "false");
    }

    // The list's commands

    async add() {
      const outcome = await this.editor.runAdd();
      this.list.table.focus();
      if (!outcome) return;
      await this.afterListChange(outcome, this.view ? this.view.rows.length : 0);
    }

    /** The first selected row, or null after the module's message that none is. */
    async selectedRow(/** @type {PlannerMessage} */ noSelection) {
      const row = this.list.firstSelected();
      if (row === null) await ns.messages.showAll([noSelection]);
      return row;
    }

    async edit() {
      const row = await this.selectedRow(this.texts.selectToEdit);
      if (row !== null) await this.editRow(row);
    }

    async rename() {
      const row = await this.selectedRow(this.texts.selectToRename);
      if (row === null) return;
      const renamed = await this.renamer.run(row);
      this.list.table.focus();
      if (renamed) this.selectRow(row);
    }

    /** A new, untitled plan, after the question about unsaved work. */
    async newPlan() {
      if (!(await this.files.settleUnsavedWork("newPlan"))) return;
      await this.change("newPlan");
      this.list.selected = new Set();
      this.list.current = -1;
      this.list.table.focus();
    }

    /** @param {number} row */
    async editRow(row) {
      const outcome = await this.editor.runEdit(row);
      this.list.table.focus();
      if (!outcome) return;
      await this.afterListChange(outcome, row);
    }

    async duplicate() {
      const row = await this.selectedRow(this.texts.selectToEdit);
      if (row === null) return;
      const outcome = await this.editor.runCopy(row);
      this.list.table.focus();
      if (!outcome) return;
      if (!outcome.ok) {
        await ns.messages.showAll(outcome.messages);
        return;
      }
      await this.afterListChange(outcome, this.view ? this.view.rows.length : 0);
    }

    /**
     * The rows as the module writes them for the clipboard.
     * @param {number[]} rows
     */
    async copyRows(rows) {
      const text = await this.call("copyRows", rows);
      if (!(await writeClipboard(String(text)))) await ns.messages.showAll([this.texts.copyRefused]);
    }

    async remove() {
      const rows = this.list.selectedRows();
      const asked = await this.call("deleteQuestion", rows);
      if (!asked.ok || !asked.question) {
        await ns.messages.showAll(asked.messages);
        return;
      }
      if (!(await ns.messages.askQuestion(asked.question))) return;
      const outcome = await this.change("remove", rows);
      if (outcome && outcome.ok) {
        // The row that takes the place of the first one deleted.
        this.list.selected = new Set();
        this.selectRow(rows[0]);
      }
      this.list.table.focus();
    }

    /**
     * @param {any} outcome
     * @param {number} fallbackRow
     */
    async afterListChange(outcome, fallbackRow) {
      await this.refresh(true);
      this.selectRow(typeof outcome.row === "number" ? outcome.row : fallbackRow);
    }

    /** @param {number} row */
    selectRow(row) {
      if (!this.view || this.view.rows.length === 0) return;
      this.list.selectOnly(Math.min(row, this.view.rows.length - 1));
    }

    async projectDetails() {
      await this.project.run();
      byId("project-details").focus();
    }

    /**
     * A command of the keyboard map (keys.js).
     * @param {string} command
     * @param {EventTarget | null} target
     */
    runKey(command, target) {
      /** @type {Record<string, () => Promise<any>>} */
      const commands = {
        add: () => this.add(),
        edit: () => this.edit(),
        rename: () => this.rename(),
        duplicate: () => this.duplicate(),
        delete: () => this.remove(),
        newPlan: () => this.newPlan(),
        open: () => this.files.open(),
        save: () => this.files.save(),
        saveAs: () => this.files.saveAs(),
        print: () => this.files.print(),
      };
      if (command === "undo" || command === "redo") {
        this.history.fromKey(command, this.planFieldOf(target));
      } else if (command === "endTyping") {
        this.list.table.focus();
      } else if (commands[command]) {
        this.command(commands[command]);
      }
    }
  }

  /**
   * Why the module could not start. This text stays in the page: without the module there is
   * no one else to give it.
   * @param {unknown} error
   */
  function failureText(error) {
    return String(error instanceof Error ? error.message : error);
  }

  /** @param {string} text */
  function showStartFailure(text) {
    const main = document.querySelector(".main");
    const note = document.createElement("p");
    note.className = "start-failure";
    note.setAttribute("role", "alert");
    note.textContent = "The calculator could not start: " + text;
    if (main) main.prepend(note);
    document.body.dataset.ready = "failed";
  }

  async function start() {
    const progress = byId("progress");
    byId("progress-text").textContent = "Starting…";
    progress.hidden = false;
    let client;
    try {
      client = await ns.startPlanner();
    } catch (error) {
      progress.hidden = true;
      showStartFailure(failureText(error));
      return;
    }
    window.ostrelPlanner = client;
    try {
      // The worker sent the first answers with its start.
      const first = client.start;
      if (!first) throw new Error("the planner gave no start");
      const app = new App(client, first.vocabularies, first.texts);
      ns.app = app;
      app.history.learnEmptyPlan(first.emptyCopy);
      // The tab's id and lock are settled while the page draws; a copy waits for them.
      const tabStarted = app.history.startTab();
      const paper = app.startPaper();
      let view = first.view;
      if (!view) {
        await client.call("setPaper", paper);
        view = await client.call("view");
      } else if (view.paper !== paper) {
        // The paper is all that setPaper changes in a view: the worker takes it in its turn.
        client.call("setPaper", paper).catch((/** @type {unknown} */ error) => console.error(error));
        view = { ...view, paper };
      }
      await app.show(view);
      progress.hidden = true;
      document.body.dataset.ready = "1";
      await tabStarted;
      await app.command(() => app.history.offerRestore());
    } catch (error) {
      progress.hidden = true;
      showStartFailure(failureText(error));
    }
  }

  // This script comes after every element that the page uses: it starts without waiting for
  // the rest of the document (the report's font).
  start();
})();
