// The code panel, Kode: the list's source as compiled into the page, one
// item a line (a long one wrapped with its indentation), with the line of
// the step shown marked (or the lines between which a change of the
// pointers happened), kept in view inside the panel, and the lines the
// operation took; a click on a line asks for the first step taken on it. The
// trace's panel scrolls to its step the same way (tampakkanDi).
'use strict';

const PanelKode = (() => {
    const barisKode = document.getElementById('baris-kode');

    // Scrolls the panel `wadah` (positioned, so that offsetTop counts from
    // it) so that its item `butir` is in view, with the items around it,
    // without scrolling the page: to the middle where it is not in view
    // with two items' room above and below it.
    function tampakkanDi(wadah, butir) {
        if (!butir) return;
        const ruang = 2 * butir.offsetHeight;
        if (butir.offsetTop - ruang < wadah.scrollTop ||
            butir.offsetTop + butir.offsetHeight + ruang > wadah.scrollTop + wadah.clientHeight) {
            wadah.scrollTop = butir.offsetTop - (wadah.clientHeight - butir.offsetHeight) / 2;
        }
    }

    // The source `sumber` ({berkas, baris}), one item a line.
    function tulis(sumber) {
        document.getElementById('berkas-kode').textContent = sumber.berkas;
        document.getElementById('berkas-judul').textContent = sumber.berkas;
        sumber.baris.forEach((teks, i) => {
            const li = document.createElement('li');
            li.dataset.line = String(i + 1);
            // How far a wrapped line's rest is indented (page.css).
            li.style.setProperty('--indent', String(/^ */.exec(teks)[0].length));
            const code = document.createElement('code');
            code.textContent = teks === '' ? ' ' : teks;
            li.append(code);
            barisKode.append(li);
        });
    }

    // Marks the line of a step (code.js's letak: {dari, sampai, tepat}).
    function tandai({dari, sampai, tepat}) {
        for (const li of barisKode.querySelectorAll('[aria-current], [data-batas]')) {
            li.removeAttribute('aria-current');
            delete li.dataset.batas;
        }
        const baris = (n) => (n > 0 ? barisKode.children[n - 1] : undefined);
        let tampak;
        if (tepat) {
            tampak = baris(dari);
            tampak?.setAttribute('aria-current', 'true');
        } else {
            for (const n of [dari, sampai]) {
                if (baris(n)) baris(n).dataset.batas = '';
            }
            tampak = baris(sampai) ?? baris(dari);
        }
        tampakkanDi(barisKode, tampak);
    }

    // Marks the lines that the steps `letakLangkah` (code.js's letak of
    // each) were taken on, for the handout (page.css); none for no trace.
    function tandaiDilalui(letakLangkah) {
        for (const li of barisKode.querySelectorAll('[data-dilalui]')) delete li.dataset.dilalui;
        for (const letak of letakLangkah) {
            if (!letak.tepat) continue;
            const li = barisKode.children[letak.dari - 1];
            if (li) li.dataset.dilalui = '';
        }
    }

    // Calls `pilih` with the data-line of a line clicked.
    function saatDipilih(pilih) {
        barisKode.addEventListener('click', (e) => {
            const li = e.target.closest('li[data-line]');
            if (li) pilih(li.dataset.line);
        });
    }

    return {tulis, tandai, tandaiDilalui, saatDipilih, tampakkanDi, unsur: barisKode};
})();
