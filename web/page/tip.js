// @ts-check
// The short tip at an input that says why a key was refused (or why the program changed its
// value). One element, #tip, placed in the flow right under its input so that it never covers
// another field; it goes when the focus moves. Its text is also put in a polite live region
// (#tip-status, or the dialog's own), so that a screen reader says it while the focus stays.
(function () {
  "use strict";

  const ns = /** @type {any} */ (window).Ostrel || ((/** @type {any} */ (window)).Ostrel = {});

  /** @type {HTMLElement | null} */
  let owner = null;
  /** @type {Element | null} */
  let focusAtShow = null;

  function element() {
    return /** @type {HTMLElement} */ (document.getElementById("tip"));
  }

  /** @type {number | undefined} */
  let announceTimer;

  /** @type {HTMLElement | null} */
  let announcedIn = null;

  /**
   * The live region for a field: its dialog's (what is outside a modal dialog is not read), else the page's.
   * @param {HTMLElement} field
   * @returns {HTMLElement | null}
   */
  function statusFor(field) {
    const dialog = field.closest("dialog");
    const inDialog = dialog ? /** @type {HTMLElement | null} */ (dialog.querySelector("[role=status][aria-live]")) : null;
    return inDialog || document.getElementById("tip-status");
  }

  /**
   * Says the text in the field's live region; the same text again is said again.
   * @param {HTMLElement} field
   * @param {string} text
   */
  function announce(field, text) {
    const status = statusFor(field);
    if (!status) return;
    silence();
    announcedIn = status;
    // Filled a moment after it was emptied: a changed region is what gets read.
    announceTimer = window.setTimeout(() => {
      status.textContent = text;
    }, 50);
  }

  function silence() {
    clearTimeout(announceTimer);
    if (announcedIn) announcedIn.textContent = "";
    announcedIn = null;
  }

  /**
   * @param {HTMLElement} field
   * @param {string} text
   */
  function show(field, text) {
    if (!text) return;
    const tip = element();
    const container = field.closest(".field") || field.parentElement;
    if (!container) return;
    if (owner && owner !== field) unlink(owner);
    if (tip.parentElement !== container) container.appendChild(tip);
    tip.textContent = text;
    tip.hidden = false;
    owner = field;
    focusAtShow = document.activeElement;
    const described = (field.getAttribute("aria-describedby") || "").split(/\s+/).filter(Boolean);
    if (!described.includes("tip")) field.setAttribute("aria-describedby", described.concat("tip").join(" "));
    announce(field, text);
  }

  /** @param {HTMLElement} field */
  function unlink(field) {
    const described = (field.getAttribute("aria-describedby") || "")
      .split(/\s+/)
      .filter((id) => id && id !== "tip");
    if (described.length) field.setAttribute("aria-describedby", described.join(" "));
    else field.removeAttribute("aria-describedby");
  }

  function hide() {
    const tip = element();
    if (tip.hidden && !owner) return;
    tip.hidden = true;
    tip.textContent = "";
    silence();
    if (owner) unlink(owner);
    owner = null;
    focusAtShow = null;
    // Back to the end of the page, so that no group keeps a hidden child in its layout.
    if (tip.parentElement !== document.body) document.body.appendChild(tip);
  }

  /** @param {HTMLElement} field */
  function hideFor(field) {
    if (owner === field) hide();
  }

  // The tip goes when the focus moves. When a press of the pointer moved it, the tip stays
  // until the press ends: the page must not shift under a click that is half done.
  let pointerDown = false;
  document.addEventListener("pointerdown", () => { pointerDown = true; }, true);
  document.addEventListener(
    "pointerup",
    () => {
      pointerDown = false;
      if (hideAfterPress) {
        hideAfterPress = false;
        setTimeout(() => {
          if (owner && document.activeElement !== focusAtShow) hide();
        }, 0);
      }
    },
    true,
  );
  document.addEventListener("pointercancel", () => { pointerDown = false; }, true);
  let hideAfterPress = false;
  function hideOnFocusMove() {
    if (pointerDown) hideAfterPress = true;
    else hide();
  }
  document.addEventListener("focusin", (event) => {
    if (owner && event.target !== focusAtShow) hideOnFocusMove();
  });
  document.addEventListener("focusout", (event) => {
    if (owner && event.target === focusAtShow && !(/** @type {FocusEvent} */ (event).relatedTarget)) hideOnFocusMove();
  });

  ns.tip = { show, hide, hideFor, owner: () => owner };
})();
