// The learner's single file and SCORM package of a course, filled into
// the learner's template (make_site.py's learner_template): the workshop
// makes them in the browser, and `make web` runs this same file under
// node (learner_forms_node.js), so the two are the same bytes.
// The template: {page, early, script, manifest, page_name}: the single
// file with @EARLY@ and @SCRIPT@ where its head's and its body's inline
// scripts go and @EARLY_DIGEST@ and @SCRIPT_DIGEST@ in its policy; the
// head's script with @WASM@ (the wasm deflated, in base64); the body's
// with @COURSE@, @FRAMES@ and @LABELS@; the package's manifest with
// @SUBJECT@ (the page has it too).
const learnerForms = (() => {
  const encoder = new TextEncoder();

  // Each @NAME@ of VALUES in one pass: a value filled in is never read again.
  const fill = (text, values) =>
    text.replace(new RegExp(`@(${Object.keys(values).join('|')})@`, 'g'), (marker, name) => values[name]);

  // As an inline script may hold it (no "</script").
  const scriptJson = (value) => JSON.stringify(value).replace(/</g, '\\u003c');

  const htmlText = (text) => text.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;')
    .replace(/"/g, '&quot;').replace(/'/g, '&#x27;');

  const base64 = (bytes) => {
    let binary = '';
    for (let at = 0; at < bytes.length; at += 0x8000) {
      binary += String.fromCharCode.apply(null, bytes.subarray(at, at + 0x8000));
    }
    return btoa(binary);
  };

  // What the page and the manifest say the course is about: the title, its
  // first letter small unless the second is a capital too ("O ciclo da
  // água" gives "o ciclo da água", "ABC da química" stays).
  const subjectOf = (title) => {
    const letters = Array.from(title || 'um curso');
    const upper = (c) => c !== c.toLowerCase();
    if (letters.length > 1 && upper(letters[1])) return letters.join('');
    return letters[0].toLowerCase() + letters.slice(1).join('');
  };

  // The course file's text, or its bytes in base64 where they are not
  // UTF-8 (an old editor's); a byte-order mark stays in the text.
  const courseData = (name, bytes) => {
    try {
      return {name, text: new TextDecoder('utf-8', {fatal: true, ignoreBOM: true}).decode(bytes)};
    } catch (error) {
      return {name, data: base64(bytes)};
    }
  };

  // TEMPLATE and WASM (the program's wasm, deflated, in base64); COURSE
  // {name, bytes} of the course file; DATA what the program's reader gives
  // of it ({title, frames, labels}); SUBJECT, or null for the title's.
  // Gives {subject, single (text), package (bytes)}.
  const make = (template, wasm, course, data, subject) => {
    const about = subject || subjectOf(data.title);
    const script = fill(template.script, {
      COURSE: scriptJson(courseData(course.name, course.bytes)),
      FRAMES: scriptJson(data.frames),
      LABELS: scriptJson(data.labels),
    });
    // Base64 only: nothing in it to escape inside the script's string.
    const early = fill(template.early, {WASM: wasm});
    const digestOf = (text) => `'sha256-${base64(sha256(encoder.encode(text)))}'`;
    const single = fill(template.page, {
      SUBJECT: htmlText(about),
      EARLY_DIGEST: digestOf(early),
      EARLY: early,
      SCRIPT_DIGEST: digestOf(script),
      SCRIPT: script,
    });
    const manifest = fill(template.manifest, {SUBJECT: htmlText(about)});
    const pack = storedZip([{name: 'imsmanifest.xml', bytes: encoder.encode(manifest)},
                            {name: template.page_name, bytes: encoder.encode(single)}]);
    return {subject: about, single, package: pack};
  };

  return {make};
})();
