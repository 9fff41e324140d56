// The course the page hands the program (page_course.js): the bytes of a
// course file in Module.quindoraCourse.bytes, which the program copies at
// each run's start; and the program's word that it can start a run.

const QuindoraPageCourse = {
  // The course's length in bytes; -1 while the page has none.
  quindora_page_course_size: function () {
    const course = Module.quindoraCourse;
    return course && course.bytes ? course.bytes.length : -1;
  },
  quindora_page_course_copy: function (to) {
    HEAPU8.set(Module.quindoraCourse.bytes, to);
  },
  quindora_page_program_ready: function () {
    Module.quindoraReady = true;
    document.dispatchEvent(new CustomEvent('quindoraready'));
  }
};

mergeInto(LibraryManager.library, QuindoraPageCourse);
