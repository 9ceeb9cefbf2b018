// The functions the page's drel calls (web/page_host.h). Each hands over to the page's own
// script, which sets Module.drelPage before the program starts (site/page.js).
mergeInto(LibraryManager.library, {
  drel_page_wait: function (ms) {
    return Asyncify.handleSleep(function (wakeUp) {
      Module.drelPage.wait(ms, wakeUp);
    });
  },

  drel_page_take_key: function (buffer, size) {
    var token = Module.drelPage.takeKey();
    if (token === null) return -1;
    stringToUTF8(token, buffer, size);
    return lengthBytesUTF8(token);
  },

  drel_page_present: function (rgba, width, height, top, rows) {
    // The pixels in the module's memory, drawn from there without a copy of their own.
    var pixels = new Uint8ClampedArray(HEAPU8.buffer, rgba, width * height * 4);
    Module.drelPage.present(new ImageData(pixels, width, height), top, rows);
  },

  drel_page_text: function (chars, attrs, columns, rows) {
    // Copies: the page keeps the cells after the program's memory has moved on.
    var count = columns * rows;
    Module.drelPage.text(HEAPU32.slice(chars >> 2, (chars >> 2) + count),
      HEAPU8.slice(attrs, attrs + count), columns, rows);
  },

  drel_page_buzzer: function (on, emulatedMs) {
    Module.drelPage.buzzer(on !== 0, emulatedMs);
  },

  drel_page_record: function (line) {
    Module.drelPage.record(UTF8ToString(line));
  },

  drel_page_progress: function (json) {
    Module.drelPage.progress(UTF8ToString(json));
  },

  drel_page_ended: function (status, console) {
    Module.drelPage.ended(status, UTF8ToString(console));
  },
});
