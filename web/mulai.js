// The one script the browser runs as it reads the page. The page's other
// scripts stand in it as text (assemble.cmake writes them so), and run from
// here once the page is on screen, at its first frame, in their order: the
// page shows, and its command line takes keys, before they are read. A line
// given before they run waits in antrianAwal for page.js.
'use strict';

(() => {
    const awal = [];
    window.antrianAwal = awal;
    const baris = document.getElementById('baris');
    const perintah = document.getElementById('perintah');
    // Once a line waits, what it waits for comes first: the module's
    // compile starts (if its script has run: sumber.js, the first), and the
    // scripts left run in one task.
    let menunggu = false;
    const tahan = (e) => {
        e.preventDefault();
        if (perintah.value.trim() !== '') {
            awal.push(perintah.value);
            menunggu = true;
            window.antrianModul?.();
        }
        perintah.value = '';
    };
    baris.addEventListener('submit', tahan);
    // One script a task, so that the page answers in between; the page is
    // read whole by the first frame.
    let skrip = null;
    const jalankan = () => {
        skrip ??= [...document.querySelectorAll('script[type="text/x-antrian"]')];
        do {
            const teks = skrip.shift();
            const berjalan = document.createElement('script');
            berjalan.textContent = teks.textContent;
            if (skrip.length === 0) baris.removeEventListener('submit', tahan);
            teks.replaceWith(berjalan);
        } while (menunggu && skrip.length > 0);
        if (skrip.length > 0) setTimeout(jalankan);
    };
    requestAnimationFrame(() => setTimeout(jalankan));
})();
