// @ts-check
// Room for the longest form of each result beside the planning inputs. The result's cell also
// holds its longest forms (the module's), hidden and stacked with it, so that the cell is as
// tall and as wide as the largest of them at any width of the page: a result that grows while
// one types moves no input.
(function () {
  "use strict";

  const ns = /** @type {any} */ (window).Ostrel || ((/** @type {any} */ (window)).Ostrel = {});

  /** @param {Record<string, string[]> | undefined} longestResults by the id of each result's output */
  function keepRoomForResults(longestResults) {
    for (const [id, forms] of Object.entries(longestResults || {})) {
      const output = document.getElementById(id);
      const cell = output && output.closest(".steady");
      if (!output || !cell) continue;
      for (const text of forms) {
        const form = document.createElement("span");
        form.className = "longest-form " + output.className;
        form.setAttribute("aria-hidden", "true");
        form.textContent = text;
        cell.appendChild(form);
      }
    }
  }

  ns.keepRoomForResults = keepRoomForResults;
})();
