// make_site.py's way to the learner's forms of a course, with the code
// the workshop runs (sha256.js, stored_zip.js, learner_forms.js, read as
// the workshop's script reads them): takes {template, wasm, course: {name,
// data (base64)}, data, subject} as JSON on its input and writes {subject,
// single, package (base64)} as JSON.
'use strict';
const fs = require('fs');
const path = require('path');
const vm = require('vm');

const source = ['sha256.js', 'stored_zip.js', 'learner_forms.js']
  .map((name) => fs.readFileSync(path.join(__dirname, name), 'utf8')).join('\n');
const {learnerForms} = vm.runInThisContext(`(() => {\n'use strict';\n${source}\nreturn {learnerForms};\n})()`);

const request = JSON.parse(fs.readFileSync(0, 'utf8'));
const forms = learnerForms.make(request.template, request.wasm,
                                {name: request.course.name, bytes: Buffer.from(request.course.data, 'base64')},
                                request.data, request.subject);
process.stdout.write(JSON.stringify({subject: forms.subject, single: forms.single,
                                     package: Buffer.from(forms.package).toString('base64')}));
