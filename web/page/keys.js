// @ts-check
// The page's one keyboard map: which key gives which command, and where the focus may be for it.
// One listener reads it; the list keeps only the keys that move through it and select rows,
// the dialogs their own Enter and Escape.
(function () {
  "use strict";

  const ns = /** @type {any} */ (window).Ostrel || ((/** @type {any} */ (window)).Ostrel = {});

  /**
   * Where the focus is, as the keys see it:
   * text: an input or text area whose text the browser edits (and undoes) itself;
   * planField: a planning or disk input, whose every text the plan has already taken;
   * choice: a drop-down list; list: the list of configurations; other: anything else.
   * @typedef {"text" | "planField" | "choice" | "list" | "other"} FocusKind
   * @typedef {"add" | "edit" | "rename" | "duplicate" | "delete" | "newPlan" | "open" | "save" |
   *   "saveAs" | "print" | "undo" | "redo" | "endTyping"} KeyCommand
   * @typedef {{key: string, ctrl?: boolean, shift?: boolean, alt?: boolean, command: KeyCommand,
   *   where: readonly FocusKind[]}} KeyBinding
   */

  /** @type {readonly FocusKind[]} */
  const ANYWHERE = ["text", "planField", "choice", "list", "other"];
  /** Not while a text is typed, nor in a drop-down list. @type {readonly FocusKind[]} */
  const OUTSIDE_INPUTS = ["list", "other"];
  /** Where the browser has no undo of its own. @type {readonly FocusKind[]} */
  const PLAN_UNDO = ["planField", "choice", "list", "other"];

  /**
   * Ctrl is Cmd on a Mac. Ctrl+N is the browser's (a new window) and no page can keep it: Insert
   * adds, Alt+N starts a new plan.
   */
  /** @type {readonly KeyBinding[]} */
  const KEY_MAP = [
    { key: "s", ctrl: true, command: "save", where: ANYWHERE },
    { key: "s", ctrl: true, shift: true, command: "saveAs", where: ANYWHERE },
    { key: "o", ctrl: true, command: "open", where: ANYWHERE },
    { key: "p", ctrl: true, command: "print", where: ANYWHERE },
    { key: "d", ctrl: true, command: "duplicate", where: ANYWHERE },
    { key: "n", alt: true, command: "newPlan", where: ANYWHERE },
    { key: "Insert", command: "add", where: OUTSIDE_INPUTS },
    { key: "Delete", command: "delete", where: OUTSIDE_INPUTS },
    { key: "Enter", command: "edit", where: ["list"] },
    { key: "F2", command: "rename", where: ["list"] },
    { key: "z", ctrl: true, command: "undo", where: PLAN_UNDO },
    { key: "y", ctrl: true, command: "redo", where: PLAN_UNDO },
    { key: "z", ctrl: true, shift: true, command: "redo", where: PLAN_UNDO },
    // Escape in a field being typed in ends the typing, as in the desktop.
    { key: "Escape", command: "endTyping", where: ["text", "planField"] },
  ];

  const TEXT_TYPES = ["text", "search", "number", "email", "url", "tel", "password", ""];

  /**
   * @param {EventTarget | null} target
   * @param {(target: EventTarget | null) => boolean} isPlanField
   * @param {HTMLElement} list
   * @returns {FocusKind}
   */
  function focusKind(target, isPlanField, list) {
    if (isPlanField(target)) return "planField";
    if (target instanceof HTMLTextAreaElement) return "text";
    if (target instanceof HTMLInputElement && TEXT_TYPES.includes(target.type)) return "text";
    if (target instanceof HTMLSelectElement) return "choice";
    if (target === list) return "list";
    return "other";
  }

  /**
   * The binding of a key press, or null.
   * @param {KeyboardEvent} event
   * @param {FocusKind} where
   * @returns {KeyBinding | null}
   */
  function bindingOf(event, where) {
    const ctrl = event.ctrlKey || event.metaKey;
    const key = event.key.length === 1 ? event.key.toLowerCase() : event.key;
    return (
      KEY_MAP.find(
        (binding) =>
          binding.key === key &&
          !!binding.ctrl === ctrl &&
          !!binding.shift === event.shiftKey &&
          !!binding.alt === event.altKey &&
          binding.where.includes(where),
      ) || null
    );
  }

  /**
   * Listens for the map's keys on the document.
   * @param {{isPlanField: (target: EventTarget | null) => boolean, list: HTMLElement,
   *   blocked: () => boolean, run: (command: KeyCommand, target: EventTarget | null) => void}} page
   */
  function listen(page) {
    document.addEventListener("keydown", (event) => {
      if (event.defaultPrevented || page.blocked()) return;
      const binding = bindingOf(event, focusKind(event.target, page.isPlanField, page.list));
      if (!binding) return;
      event.preventDefault();
      page.run(binding.command, event.target);
    });
  }

  ns.keys = { KEY_MAP, listen, bindingOf, focusKind };
})();
