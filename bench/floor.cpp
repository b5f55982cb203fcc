// SPDX-FileCopyrightText: 2026 The Quizzolo authors
// SPDX-License-Identifier: GPL-3.0-or-later

// The floor: a bare Qt Widgets program of the game's shape, to measure the
// game against. A name box, a greeting box, then a maximised window with a
// menu bar, 25 labels, a one-line text box, three buttons and a one-second
// timer that updates one label.
#include <QApplication>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QString name
            = QInputDialog::getText(nullptr, QStringLiteral("Floor"), QStringLiteral("Name?"));
    QMessageBox::information(nullptr, QStringLiteral("Floor"), QStringLiteral("Hello ") + name);

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Floor window"));
    window.menuBar()->addMenu(QStringLiteral("Info"))->addAction(QStringLiteral("About"));
    window.menuBar()->addAction(QStringLiteral("New"));
    auto *central = new QWidget;
    window.setCentralWidget(central);
    QList<QLabel *> labels;
    for (int i = 0; i < 25; ++i) {
        auto *label = new QLabel(QString::number(i), central);
        label->setGeometry(10 + (i % 5) * 150, 100 + (i / 5) * 60, 140, 50);
        labels.append(label);
    }
    auto *edit = new QLineEdit(central);
    edit->setGeometry(544, 0, 185, 80);
    edit->setMaxLength(4);
    for (int i = 0; i < 3; ++i)
        (new QPushButton(QStringLiteral("Button %1").arg(i), central))
                ->setGeometry(280 + i * 130, 400, 120, 70);
    int seconds = 900;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout,
                     [&] { labels[0]->setText(QString::number(--seconds)); });
    timer.start(1000);
    // The game's restored geometry, which is what shows where no window
    // manager maximises.
    window.setGeometry(136, 88, 792, 554 + window.menuBar()->sizeHint().height());
    window.showMaximized();
    edit->setFocus(); // like the game's answer box, waiting with its cursor
    return app.exec();
}
