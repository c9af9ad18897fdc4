// Presentation and the handout. Presentasi: the drawing, the code and the
// trace take the screen (page.css), in full screen where the browser lets
// the page ask; leaving full screen leaves it. Printed, the page is a
// handout: the code and the legend unfolded while it prints.
'use strict';

const Presentasi = (() => {
    const tombol = document.getElementById('presentasi');
    const akar = document.documentElement;
    let layarPenuh = false;
    let saatDiubah = () => {};

    // Turns presentation on or off.
    function atur(nyala) {
        akar.toggleAttribute('data-presentasi', nyala);
        tombol.setAttribute('aria-pressed', String(nyala));
        if (nyala && !document.fullscreenElement && document.fullscreenEnabled) {
            akar.requestFullscreen().then(() => { layarPenuh = true; }, () => {});
        } else if (!nyala && layarPenuh && document.fullscreenElement) {
            document.exitFullscreen().catch(() => {});
        }
        saatDiubah();
    }
    const nyala = () => akar.hasAttribute('data-presentasi');

    tombol.addEventListener('click', () => atur(!nyala()));
    document.addEventListener('fullscreenchange', () => {
        if (document.fullscreenElement) return;
        if (layarPenuh && nyala()) atur(false);
        layarPenuh = false;
    });

    const dilipat = [];
    addEventListener('beforeprint', () => {
        for (const details of [document.getElementById('kode-lipat'), document.getElementById('keterangan')]) {
            if (!details.open) dilipat.push(details);
            details.open = true;
        }
    });
    addEventListener('afterprint', () => {
        for (const details of dilipat.splice(0)) details.open = false;
    });

    return {
        atur, nyala,
        // Calls `f` when presentation is turned on or off (the drawing's
        // room changes).
        saatDiubah: (f) => { saatDiubah = f; },
    };
})();
