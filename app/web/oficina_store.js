// The text kept in this browser's own storage (localStorage), so that a
// reload, a closed tab or a lost connection loses nothing; nothing is sent
// anywhere; cleared, it keeps the empty text. A browser that refuses the storage is said so on the page.
const store = (() => {
  const KEY = 'quindora-oficina-texto';
  let refused = false;

  const refuse = () => {
    if (refused) return;
    refused = true;
    document.getElementById('kept').hidden = true;
    document.getElementById('not-kept').hidden = false;
  };

  const load = () => {
    try {
      return window.localStorage.getItem(KEY);
    } catch (error) {
      refuse();
      return null;
    }
  };

  const save = (text) => {
    try {
      window.localStorage.setItem(KEY, text);
    } catch (error) {
      refuse();
    }
  };

  return {load, save};
})();
