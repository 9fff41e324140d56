// The learning platform's SCORM 1.2 run-time API, as the client uses it:
// found in this window or one above it (or its opener's), every call in a
// try, and each answer to a change sorted by whether trying again may help.

// The API of WIN or the nearest window above it; a window of another
// origin throws at a look.
function scormApiAbove(win) {
  for (let hops = 0; win && hops < 16; ++hops) {
    try {
      if (win.API && typeof win.API.LMSInitialize === 'function') return win.API;
    } catch (e) {}
    let up = null;
    try {
      up = win.parent;
    } catch (e) {}
    if (!up || up === win) break;
    win = up;
  }
  return null;
}

function findScormApi() {
  const found = scormApiAbove(window);
  if (found) return found;
  let opener = null;
  try {
    opener = window.opener;
  } catch (e) {}
  return opener ? scormApiAbove(opener) : null;
}

// How the platform took a change.
const Taken = {
  yes: 'yes',
  // A thrown call, or "false" with error 101 (general), 301 (not
  // initialized) or none: the same call may pass later.
  notYet: 'notYet',
  // "false" with any other error (201 invalid argument, 401-405 not
  // implemented, read-only, of the wrong type...): it never will.
  never: 'never'
};

const PASSING_ERRORS = ['', '0', '101', '301'];

function scormPlatform(api) {
  // The answer as a string, or null when the call threw.
  const call = (name, ...args) => {
    try {
      const answer = api[name](...args);
      return answer === undefined || answer === null ? '' : String(answer);
    } catch (e) {
      return null;
    }
  };
  const lastError = () => {
    const error = call('LMSGetLastError');
    return error === null ? null : error.trim();
  };
  return {
    initialize: () => call('LMSInitialize', '') === 'true',
    // An element's value, or null when the platform could not give it.
    read(element) {
      const value = call('LMSGetValue', element);
      if (value === null) return null;
      const error = lastError();
      return error === null || error === '' || error === '0' ? value : null;
    },
    set(element, value) {
      const answer = call('LMSSetValue', element, value);
      if (answer === 'true') return Taken.yes;
      if (answer === null) return Taken.notYet;
      const error = lastError();
      return error === null || PASSING_ERRORS.includes(error) ? Taken.notYet : Taken.never;
    },
    commit: () => call('LMSCommit', '') === 'true',
    finish: () => call('LMSFinish', '') === 'true'
  };
}
