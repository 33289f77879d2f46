<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="ru_RU">
<context>
    <name>AnalysisWindow</name>
    <message>
        <source>Анализ ключа</source>
        <translation>Key analysis</translation>
    </message>
    <message>
        <source>Раунды</source>
        <translation>Rounds</translation>
    </message>
    <message>
        <source>Блок:</source>
        <translation>Block:</translation>
    </message>
    <message>
        <source>Откуда взять блок: первые символы исходного текста, введённые биты или случайный блок</source>
        <translation>Where the block comes from: the first characters of the plaintext, typed bits or a random block</translation>
    </message>
    <message>
        <source>Исходный текст</source>
        <translation>Plaintext</translation>
    </message>
    <message>
        <source>Введённые биты</source>
        <translation>Typed bits</translation>
    </message>
    <message>
        <source>Случайный блок</source>
        <translation>Random block</translation>
    </message>
    <message>
        <source>240 двоичных цифр или 60 шестнадцатеричных; первая цифра — старший бит блока</source>
        <translation>240 binary digits or 60 hexadecimal ones; the first digit is the block&apos;s most significant bit</translation>
    </message>
    <message>
        <source>240 цифр 0 и 1 или 60 шестнадцатеричных</source>
        <translation>240 digits 0 and 1 or 60 hexadecimal ones</translation>
    </message>
    <message>
        <source>Взять новый случайный блок</source>
        <translation>Take a new random block</translation>
    </message>
    <message>
        <source>Новый случайный</source>
        <translation>New random</translation>
    </message>
    <message>
        <source>Двойник снова отличается от блока только первым битом</source>
        <translation>The twin differs from the block in the first bit only again</translation>
    </message>
    <message>
        <source>Сбросить двойника</source>
        <translation>Reset the twin</translation>
    </message>
    <message>
        <source>Строка 0 — блок на входе первого раунда, строка r — блок после раунда r. Цвета — сегменты раунда, тёмные клетки — биты, которыми отличается двойник. Справа — число отличающихся битов и их доля; красная черта — идеал, 120 битов. Щелчок по биту строки 0 переворачивает его у двойника.</source>
        <translation>Row 0 is the block entering the first round, row r the block after round r. Colours are the round&apos;s segments, dark cells the bits in which the twin differs. On the right: the number of differing bits and their share; the red line is the ideal, 120 bits. A click on a bit of row 0 flips it in the twin.</translation>
    </message>
    <message>
        <source>Введите 240 двоичных или 60 шестнадцатеричных цифр; показан прежний блок.</source>
        <translation>Type 240 binary or 60 hexadecimal digits; the previous block is shown.</translation>
    </message>
    <message>
        <source>нет</source>
        <translation>none</translation>
    </message>
    <message>
        <source>Блок %1; у двойника перевёрнуты биты: %2</source>
        <translation>Block %1; bits flipped in the twin: %2</translation>
    </message>
    <message>
        <source>Лавина</source>
        <translation>Avalanche</translation>
    </message>
    <message>
        <source>Образцы:</source>
        <translation>Samples:</translation>
    </message>
    <message>
        <source>Сколько случайных блоков проверить: у каждого по очереди переворачивается каждый из 240 битов</source>
        <translation>How many random blocks to test: in each, every one of the 240 bits is flipped in turn</translation>
    </message>
    <message>
        <source>Образцы для ключа:</source>
        <translation>Key samples:</translation>
    </message>
    <message>
        <source>Сколько первых образцов шифруется с каждым перевёрнутым битом временного ключа (0 — не измерять)</source>
        <translation>How many of the first samples are encrypted with each bit of the temporary key flipped (0: not measured)</translation>
    </message>
    <message>
        <source>Зерно:</source>
        <translation>Seed:</translation>
    </message>
    <message>
        <source>Число, из которого образцы берутся воспроизводимо, как с --seed в tireon-cli; пусто — случайные образцы</source>
        <translation>A number the samples are drawn from reproducibly, as with --seed in tireon-cli; empty: random samples</translation>
    </message>
    <message>
        <source>случайное</source>
        <translation>random</translation>
    </message>
    <message>
        <source>Измерить лавинный эффект текущего ключа</source>
        <translation>Measure the avalanche effect of the current key</translation>
    </message>
    <message>
        <source>Запустить</source>
        <translation>Run</translation>
    </message>
    <message>
        <source>Доля образцов, в которых переворот входного бита i переворачивает выходной бит j; белый цвет — идеал 0,5</source>
        <translation>The share of samples in which flipping input bit i flips output bit j; white is the ideal 0.5</translation>
    </message>
    <message>
        <source>Сколько выходных битов в среднем переворачивает один входной бит после первых r раундов; идеал 120</source>
        <translation>How many output bits one input bit flips on average after the first r rounds; the ideal is 120</translation>
    </message>
    <message>
        <source>Записать матрицу в выбранный файл PNG, а кривую раундов — рядом, в файл с окончанием -rounds.png</source>
        <translation>Write the matrix to the chosen PNG file and the rounds curve beside it, to a file ending in -rounds.png</translation>
    </message>
    <message>
        <source>Сохранить картинки…</source>
        <translation>Save pictures…</translation>
    </message>
    <message>
        <source>Записать числа в JSON так же, как tireon-cli avalanche --json</source>
        <translation>Write the figures as JSON, as tireon-cli avalanche --json does</translation>
    </message>
    <message>
        <source>Сохранить JSON…</source>
        <translation>Save JSON…</translation>
    </message>
    <message>
        <source>Ход текущего расчёта</source>
        <translation>Progress of the running analysis</translation>
    </message>
    <message>
        <source>Прервать текущий расчёт</source>
        <translation>Stop the running analysis</translation>
    </message>
    <message>
        <source>Отменить</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Расчёт уже идёт: дождитесь его конца или отмените его.</source>
        <translation>An analysis is running already: wait for its end or cancel it.</translation>
    </message>
    <message>
        <source>Зерно — целое число от 0 до 18446744073709551615.</source>
        <translation>The seed is a whole number from 0 to 18446744073709551615.</translation>
    </message>
    <message>
        <source>Идёт расчёт…</source>
        <translation>Running…</translation>
    </message>
    <message>
        <source>Расчёт отменён.</source>
        <translation>The analysis was cancelled.</translation>
    </message>
    <message>
        <source>Раундов: %1, образцов: %2. Переворачивается выходных битов на входной бит: %3 (идеал 120); слабейший входной бит %4 (%5). Наибольшее отклонение от 0,5: %6 (вход %7, выход %8).</source>
        <translation>Rounds: %1, samples: %2. Output bits flipped per input bit: %3 (ideal 120); weakest input bit %4 (%5). Largest deviation from 0.5: %6 (input %7, output %8).</translation>
    </message>
    <message>
        <source>Чувствительность к ключу (%1 образцов): наименьшая %2 (бит ключа %3), средняя %4.</source>
        <translation>Key sensitivity (%1 samples): smallest %2 (key bit %3), mean %4.</translation>
    </message>
    <message>
        <source>Сохранить картинки лавины</source>
        <translation>Save the avalanche pictures</translation>
    </message>
    <message>
        <source>Картинки PNG (*.png)</source>
        <translation>PNG pictures (*.png)</translation>
    </message>
    <message>
        <source>Сохранено: %1 и %2</source>
        <translation>Saved: %1 and %2</translation>
    </message>
    <message>
        <source>Не удалось записать %1</source>
        <translation>Could not write %1</translation>
    </message>
    <message>
        <source>Сохранить числа лавины</source>
        <translation>Save the avalanche figures</translation>
    </message>
    <message>
        <source>JSON (*.json)</source>
        <translation>JSON (*.json)</translation>
    </message>
    <message>
        <source>Сохранено: %1</source>
        <translation>Saved: %1</translation>
    </message>
    <message>
        <source>Тесты NIST</source>
        <translation>NIST tests</translation>
    </message>
    <message>
        <source>Тест</source>
        <translation>Test</translation>
    </message>
    <message>
        <source>Подтест</source>
        <translation>Sub-test</translation>
    </message>
    <message>
        <source>Доля</source>
        <translation>Proportion</translation>
    </message>
    <message>
        <source>Диапазон</source>
        <translation>Range</translation>
    </message>
    <message>
        <source>Вердикт</source>
        <translation>Verdict</translation>
    </message>
    <message>
        <source>Файл для статистических тестов</source>
        <translation>File for the statistical tests</translation>
    </message>
    <message>
        <source>Выберите файл для проверки.</source>
        <translation>Choose a file to test.</translation>
    </message>
    <message>
        <source>Набор данных %1. </source>
        <translation>Data set %1. </translation>
    </message>
    <message>
        <source>Потоков: %1 по %2 битов, альфа %3. Пройдено тестов: %4 из %5, подтестов: %6 из %7.</source>
        <translation>Streams: %1 of %2 bits, alpha %3. Tests passed: %4 of %5, sub-tests: %6 of %7.</translation>
    </message>
    <message>
        <source>не применим</source>
        <translation>not applicable</translation>
    </message>
    <message>
        <source>не пройден</source>
        <translation>failed</translation>
    </message>
    <message>
        <source>пройден</source>
        <translation>passed</translation>
    </message>
    <message>
        <source>Сохранить таблицу тестов</source>
        <translation>Save the table of tests</translation>
    </message>
    <message>
        <source>Сохранить P-значения</source>
        <translation>Save the P-values</translation>
    </message>
    <message>
        <source>CSV (*.csv)</source>
        <translation>CSV (*.csv)</translation>
    </message>
    <message>
        <source>Не удалось открыть %1: %2</source>
        <translation>Cannot open %1: %2</translation>
    </message>
    <message>
        <source>В файле %1 битов: это %2 целых потоков по %3 битов, нужно %4.</source>
        <translation>The file holds %1 bits: %2 whole streams of %3 bits, %4 needed.</translation>
    </message>
    <message>
        <source>Подстановки</source>
        <translation>Substitutions</translation>
    </message>
    <message>
        <source>Потоки отчёта:</source>
        <translation>Report streams:</translation>
    </message>
    <message>
        <source>Сколько потоков по 1000000 битов проверить батареей тестов в каждом из девяти наборов данных отчёта (0 — отчёт без таблицы наборов)</source>
        <translation>How many streams of 1000000 bits the test battery checks in each of the report&apos;s nine data sets (0: a report without the data-set table)</translation>
    </message>
    <message>
        <source>Записать один файл HTML о ключе: сегменты, подстановки, лавина с образцами и зерном вкладки «Лавина», путь блока и, если потоков больше 0, таблица наборов данных</source>
        <translation>Write one HTML file about the key: segments, substitutions, the avalanche with the samples and seed of the Avalanche tab, the path of a block and, with more than 0 streams, the data-set table</translation>
    </message>
    <message>
        <source>Сохранить отчёт…</source>
        <translation>Save report…</translation>
    </message>
    <message>
        <source>Отчёт отменён, файл не записан.</source>
        <translation>Report cancelled; no file was written.</translation>
    </message>
    <message>
        <source>Отчёт сохранён: %1</source>
        <translation>Report saved: %1</translation>
    </message>
    <message>
        <source>%1 — папка; отчёт не записан.</source>
        <translation>%1 is a folder; the report was not written.</translation>
    </message>
    <message>
        <source>Нет ключа для отчёта.</source>
        <translation>There is no key to report on.</translation>
    </message>
    <message>
        <source>Сохранить отчёт о ключе</source>
        <translation>Save the key report</translation>
    </message>
    <message>
        <source>Страницы HTML (*.html *.htm);;Все файлы (*)</source>
        <translation>HTML pages (*.html *.htm);;All files (*)</translation>
    </message>
    <message>
        <source>Окно «Анализ ключа», кнопка «Сохранить отчёт…»; образцы и зерно — с вкладки «Лавина»</source>
        <translation>The &quot;Key analysis&quot; window, button &quot;Save report…&quot;; samples and seed from the Avalanche tab</translation>
    </message>
    <message>
        <source>Идёт расчёт отчёта…</source>
        <translation>Making the report…</translation>
    </message>
    <message>
        <source>Длина L</source>
        <translation>Length L</translation>
    </message>
    <message>
        <source>Нелинейность</source>
        <translation>Nonlinearity</translation>
    </message>
    <message>
        <source>Степень</source>
        <translation>Degree</translation>
    </message>
    <message>
        <source>Аффинна</source>
        <translation>Affine</translation>
    </message>
    <message>
        <source>Раунд</source>
        <translation>Round</translation>
    </message>
    <message>
        <source>Сегментов</source>
        <translation>Segments</translation>
    </message>
    <message>
        <source>Аффинных битов</source>
        <translation>Affine bits</translation>
    </message>
    <message>
        <source>Наибольшая δ/2^L (длина)</source>
        <translation>Largest δ/2^L (length)</translation>
    </message>
    <message>
        <source>Наибольшая Λ/2^L (длина)</source>
        <translation>Largest Λ/2^L (length)</translation>
    </message>
    <message>
        <source>Измерено точно до %1 битов; для более длинных сегментов — доказанные значения обращения в поле («&lt;=» и «&gt;=» отмечают границы).</source>
        <translation>Measured exactly up to %1 bits; for longer segments the values proven for field inversion (&quot;&lt;=&quot; and &quot;&gt;=&quot; mark bounds).</translation>
    </message>
    <message>
        <source>Идёт расчёт: длина %1 (%2 из %3)…</source>
        <translation>Computing: length %1 (%2 of %3)…</translation>
    </message>
    <message>
        <source>Самый слабый раунд: %1 (наибольшая δ/2^L, затем Λ/2^L, затем число аффинных битов); он выделен в таблице.</source>
        <translation>Weakest round: %1 (the largest δ/2^L, then Λ/2^L, then the number of affine bits); it is highlighted in the table.</translation>
    </message>
    <message>
        <source>да</source>
        <comment>affine</comment>
        <translation>yes</translation>
    </message>
    <message>
        <source>нет</source>
        <comment>not affine</comment>
        <translation>no</translation>
    </message>
    <message>
        <source>Равномерность</source>
        <translation>Uniformity</translation>
    </message>
    <message>
        <source>%1 — не обычный файл: здесь проверяются только обычные файлы, а канал или устройство — командой tireon-cli nist.</source>
        <translation>%1 is not a regular file: only regular files are tested here; test a pipe or a device with tireon-cli nist.</translation>
    </message>
</context>
<context>
    <name>Avalanche</name>
    <message>
        <source>нет образцов или образцов для ключа больше, чем всех</source>
        <translation>no samples, or more key samples than samples</translation>
    </message>
    <message>
        <source>нет битов временного ключа</source>
        <translation>no key bits</translation>
    </message>
    <message>
        <source>строка %1: цифр %2, а в блоке 240</source>
        <translation>line %1: %2 digits, a block has 240</translation>
    </message>
    <message>
        <source>нет ни одного блока</source>
        <translation>no blocks</translation>
    </message>
</context>
<context>
    <name>Calculator</name>
    <message>
        <source>Количество бит должно быть равным!</source>
        <translation>The numbers of bits must be equal!</translation>
    </message>
    <message>
        <source>Приводим</source>
        <translation>Reducible</translation>
    </message>
    <message>
        <source>Неприводим</source>
        <translation>Irreducible</translation>
    </message>
    <message>
        <source>Обратного многочлена не существует: исходный многочлен и модуль имеют общий делитель!</source>
        <translation>No inverse polynomial exists: the source polynomial and the modulus have a common divisor!</translation>
    </message>
    <message>
        <source>У нуля нет обратного многочлена (замена сегмента оставляет 0 нулём).</source>
        <translation>Zero has no inverse (the segment substitution leaves 0 as 0).</translation>
    </message>
    <message>
        <source>Модуль должен иметь степень не ниже 1!</source>
        <translation>The modulus must be of degree 1 or more!</translation>
    </message>
    <message>
        <source>Матрица Берлекемпа выводится для степени не выше %1.</source>
        <translation>The Berlekamp matrix is shown for degrees up to %1.</translation>
    </message>
    <message>
        <source>%1 — приводим: попытки кончились (%2)</source>
        <translation>%1 — reducible: out of attempts (%2)</translation>
    </message>
</context>
<context>
    <name>CipherMessages</name>
    <message>
        <source>Ошибка разбалансировки!</source>
        <translation>Balance error!</translation>
    </message>
    <message>
        <source>Ошибка: в ключе нет раундов!</source>
        <translation>Error: the key has no rounds!</translation>
    </message>
    <message>
        <source>Ошибка: недопустимая длина сегмента %1 раунда %2!</source>
        <translation>Error: invalid length of segment %1 of round %2!</translation>
    </message>
    <message>
        <source>Ошибка: многочлен сегмента %1 раунда %2 не подходит для длины %3!</source>
        <translation>Error: the polynomial of segment %1 of round %2 does not fit length %3!</translation>
    </message>
    <message>
        <source>Ошибка: многочлен сегмента %1 раунда %2 приводим!</source>
        <translation>Error: the polynomial of segment %1 of round %2 is reducible!</translation>
    </message>
    <message>
        <source>%1=%2: у процессора нет этого уровня, работает %3</source>
        <translation>%1=%2: this processor lacks that level; running %3</translation>
    </message>
    <message>
        <source>%1=%2: неизвестный уровень (известны: %3), работает %4</source>
        <translation>%1=%2: unknown level (known: %3); running %4</translation>
    </message>
</context>
<context>
    <name>ConfigTexts</name>
    <message>
        <source>Приводим!</source>
        <translation>Reducible!</translation>
    </message>
    <message>
        <source>Балансировка: </source>
        <translation>Balance: </translation>
    </message>
    <message>
        <source>Балансировка: 0</source>
        <translation>Balance: 0</translation>
    </message>
    <message>
        <source>Раунд %1</source>
        <translation>Round %1</translation>
    </message>
    <message>
        <source>Сегментация блока:</source>
        <translation>Block segmentation:</translation>
    </message>
    <message>
        <source>Сгенерировать</source>
        <translation>Generate</translation>
    </message>
    <message>
        <source>Диапазон генерации сегментации блока текущего раунда. Мин: 1, Макс: 240</source>
        <translation>Range of generated segment lengths. Min: 1, Max: 240</translation>
    </message>
    <message>
        <source>Сумма длин сегментов минус 240; шифровать можно только при 0.</source>
        <translation>The sum of the segment lengths minus 240; encryption needs 0.</translation>
    </message>
    <message>
        <source>Ключ сохранён в файл %1</source>
        <translation>Key saved to the file %1</translation>
    </message>
    <message>
        <source>Ключ загружен из файла %1</source>
        <translation>Key loaded from the file %1</translation>
    </message>
    <message>
        <source>Ключ изменён и отличается от файла %1</source>
        <translation>Key changed: it differs from the file %1</translation>
    </message>
    <message>
        <source>Ключ совпадает с файлом %1</source>
        <translation>The key matches the file %1</translation>
    </message>
</context>
<context>
    <name>ConvertThread</name>
    <message>
        <source>Сбор данных...</source>
        <translation>Collecting data...</translation>
    </message>
</context>
<context>
    <name>Criteria</name>
    <message>
        <source>Лишние: %1</source>
        <translation>Surplus: %1</translation>
    </message>
    <message>
        <source>Ошибка чтения!</source>
        <translation>Read error!</translation>
    </message>
    <message>
        <source>Прервано!</source>
        <translation>Aborted!</translation>
    </message>
</context>
<context>
    <name>FileJobs</name>
    <message>
        <source>Шифрование завершено!</source>
        <translation>Encryption finished!</translation>
    </message>
    <message>
        <source>Расшифрование завершено!</source>
        <translation>Decryption finished!</translation>
    </message>
    <message>
        <source>Ошибка чтения!</source>
        <translation>Read error!</translation>
    </message>
    <message>
        <source>Ошибка записи!</source>
        <translation>Write error!</translation>
    </message>
    <message>
        <source>Прервано!</source>
        <translation>Aborted!</translation>
    </message>
    <message>
        <source>Размер должен быть кратен 30!</source>
        <translation>The size must be a multiple of 30!</translation>
    </message>
    <message>
        <source>Файл слишком короткий!</source>
        <translation>The file is too short!</translation>
    </message>
    <message>
        <source>Файл повреждён или ключ неверен!</source>
        <translation>The file is damaged or the key is wrong!</translation>
    </message>
    <message>
        <source>Ключ не задан!</source>
        <translation>No key is set!</translation>
    </message>
    <message>
        <source>Это папка, а не файл: %1</source>
        <translation>This is a folder, not a file: %1</translation>
    </message>
    <message>
        <source>Файл уже существует</source>
        <translation>The file exists already</translation>
    </message>
    <message>
        <source>Файл %1 уже существует. Заменить его?</source>
        <translation>The file %1 exists already. Replace it?</translation>
    </message>
    <message>
        <source>Шифрование файла...</source>
        <translation>Encrypting the file...</translation>
    </message>
    <message>
        <source>Расшифрование файла...</source>
        <translation>Decrypting the file...</translation>
    </message>
    <message>
        <source>Двоичные данные не выводятся на терминал: %1</source>
        <translation>Binary data is not written to a terminal: %1</translation>
    </message>
    <message>
        <source>Файл уже существует:</source>
        <translation>The file exists already:</translation>
    </message>
</context>
<context>
    <name>KeyFile</name>
    <message>
        <source>Ошибка в файле ключа: %1.</source>
        <translation>Error in the key file: %1.</translation>
    </message>
    <message>
        <source>файл больше 4 МиБ, это не файл ключа</source>
        <translation>the file is larger than 4 MiB, it is not a key file</translation>
    </message>
    <message>
        <source>файл не удалось прочитать</source>
        <translation>the file could not be read</translation>
    </message>
    <message>
        <source>это не текстовый файл ключа</source>
        <translation>this is not a text key file</translation>
    </message>
    <message>
        <source>файл пуст</source>
        <translation>the file is empty</translation>
    </message>
    <message>
        <source>числа раундов</source>
        <translation>the number of rounds</translation>
    </message>
    <message>
        <source>номера раунда %1</source>
        <translation>the number of round %1</translation>
    </message>
    <message>
        <source>числа сегментов раунда %1</source>
        <translation>the segment count of round %1</translation>
    </message>
    <message>
        <source>многочлена сегмента %1 раунда %2</source>
        <translation>the polynomial of segment %1 of round %2</translation>
    </message>
    <message>
        <source>длины сегмента %1 раунда %2</source>
        <translation>the length of segment %1 of round %2</translation>
    </message>
    <message>
        <source>конца раунда %1 («|»)</source>
        <translation>the end of round %1 (“|”)</translation>
    </message>
    <message>
        <source>метки TempKey</source>
        <translation>the TempKey mark</translation>
    </message>
    <message>
        <source>временного ключа</source>
        <translation>the temporary key</translation>
    </message>
    <message>
        <source>слова scepka</source>
        <translation>the word scepka</translation>
    </message>
    <message>
        <source>значения scepka (yes или no)</source>
        <translation>the value of scepka (yes or no)</translation>
    </message>
    <message>
        <source>файл обрывается, нет %1</source>
        <translation>the file ends early, %1 is missing</translation>
    </message>
    <message>
        <source>на месте %1 стоит %2</source>
        <translation>%2 stands in the place of %1</translation>
    </message>
    <message>
        <source>неверное число раундов (%1)</source>
        <translation>invalid number of rounds (%1)</translation>
    </message>
    <message>
        <source>раунд %1: неверное число сегментов (%2)</source>
        <translation>round %1: invalid number of segments (%2)</translation>
    </message>
    <message>
        <source>раунд %1, сегмент %2: длина %3 вне диапазона %4..%5</source>
        <translation>round %1, segment %2: length %3 outside the range %4..%5</translation>
    </message>
    <message>
        <source>раунд %1: сумма длин сегментов %2 вместо %3</source>
        <translation>round %1: the segment lengths add up to %2 instead of %3</translation>
    </message>
    <message>
        <source>раунд %1: сегментов меньше, чем указано (%2)</source>
        <translation>round %1: fewer segments than stated (%2)</translation>
    </message>
    <message>
        <source>раунд %1: сегментов больше, чем указано (%2)</source>
        <translation>round %1: more segments than stated (%2)</translation>
    </message>
    <message>
        <source>раундов меньше, чем указано в начале файла (%1)</source>
        <translation>fewer rounds than the start of the file states (%1)</translation>
    </message>
    <message>
        <source>раундов больше, чем указано в начале файла (%1)</source>
        <translation>more rounds than the start of the file states (%1)</translation>
    </message>
    <message>
        <source>раунд %1, сегмент %2: нет многочлена</source>
        <translation>round %1, segment %2: no polynomial</translation>
    </message>
    <message>
        <source>раунд %1, сегмент %2: в многочлене есть символы, кроме 0 и 1</source>
        <translation>round %1, segment %2: the polynomial has characters other than 0 and 1</translation>
    </message>
    <message>
        <source>нет временного ключа</source>
        <translation>no temporary key</translation>
    </message>
    <message>
        <source>во временном ключе есть символы, кроме 0 и 1</source>
        <translation>the temporary key has characters other than 0 and 1</translation>
    </message>
    <message>
        <source>лишний текст в конце файла: %1</source>
        <translation>extra text at the end of the file: %1</translation>
    </message>
    <message>
        <source>Ошибка: неверное число раундов (%1)!</source>
        <translation>Error: invalid number of rounds (%1)!</translation>
    </message>
    <message>
        <source>Ошибка: неверное число сегментов (%1) в раунде %2!</source>
        <translation>Error: invalid number of segments (%1) in round %2!</translation>
    </message>
    <message>
        <source>Ошибка: длина сегмента %1 раунда %2 (%3) вне диапазона %4..%5!</source>
        <translation>Error: the length of segment %1 of round %2 (%3) is outside the range %4..%5!</translation>
    </message>
    <message>
        <source>Ошибка: сумма длин сегментов раунда %1 равна %2, а не %3!</source>
        <translation>Error: the segment lengths of round %1 add up to %2, not %3!</translation>
    </message>
    <message>
        <source>Ошибка: пустой многочлен в сегменте %1 раунда %2!</source>
        <translation>Error: empty polynomial in segment %1 of round %2!</translation>
    </message>
    <message>
        <source>Ошибка: в многочлене сегмента %1 раунда %2 есть символы, кроме 0 и 1!</source>
        <translation>Error: the polynomial of segment %1 of round %2 has characters other than 0 and 1!</translation>
    </message>
    <message>
        <source>Ошибка: во временном ключе есть символы, кроме 0 и 1!</source>
        <translation>Error: the temporary key has characters other than 0 and 1!</translation>
    </message>
    <message>
        <source>Ошибка: не удалось записать файл ключа!</source>
        <translation>Error: the key file could not be written!</translation>
    </message>
    <message>
        <source>«%1»</source>
        <translation>“%1”</translation>
    </message>
</context>
<context>
    <name>KeyPicture</name>
    <message>
        <source>Текущий ключ (КК)</source>
        <translation>Current key (CK)</translation>
    </message>
    <message>
        <source>Раунд %1, подблок %2: %3 бит</source>
        <translation>Round %1, subblock %2: %3 bits</translation>
    </message>
    <message>
        <source>
Балансировка: %1</source>
        <translation>
Balance: %1</translation>
    </message>
</context>
<context>
    <name>KeyReport</name>
    <message>
        <source>да</source>
        <translation>yes</translation>
    </message>
    <message>
        <source>нет</source>
        <translation>no</translation>
    </message>
    <message>
        <source>Сегменты раундов</source>
        <translation>The rounds&apos; segments</translation>
    </message>
    <message>
        <source>Матрица лавинного эффекта</source>
        <translation>Avalanche matrix</translation>
    </message>
    <message>
        <source>Биты, изменённые после каждого раунда</source>
        <translation>Bits flipped after each round</translation>
    </message>
    <message>
        <source>Ключ</source>
        <translation>Key</translation>
    </message>
    <message>
        <source>Файл</source>
        <translation>File</translation>
    </message>
    <message>
        <source>Раунды</source>
        <translation>Rounds</translation>
    </message>
    <message>
        <source>Сегменты</source>
        <translation>Segments</translation>
    </message>
    <message>
        <source>Сцепление</source>
        <translation>Chaining</translation>
    </message>
    <message>
        <source>включено</source>
        <translation>on</translation>
    </message>
    <message>
        <source>выключено</source>
        <translation>off</translation>
    </message>
    <message>
        <source>Многочлены записаны шестнадцатеричными цифрами своих коэффициентов, от старшей степени.</source>
        <translation>Polynomials are written as hexadecimal digits of their coefficients, highest power first.</translation>
    </message>
    <message>
        <source>Раунд</source>
        <translation>Round</translation>
    </message>
    <message>
        <source>Сегментов</source>
        <translation>Segments</translation>
    </message>
    <message>
        <source>Длины</source>
        <translation>Lengths</translation>
    </message>
    <message>
        <source>Многочлены</source>
        <translation>Polynomials</translation>
    </message>
    <message>
        <source>Слой замены</source>
        <translation>Substitution layer</translation>
    </message>
    <message>
        <source>δ — дифференциальная равномерность, Λ — линейность; ≤ и ≥ отмечают доказанные границы для длин, не измеренных полностью.</source>
        <translation>δ is the differential uniformity, Λ the linearity; ≤ and ≥ mark proven bounds for lengths not measured in full.</translation>
    </message>
    <message>
        <source>Длина</source>
        <translation>Length</translation>
    </message>
    <message>
        <source>Нелинейность</source>
        <translation>Nonlinearity</translation>
    </message>
    <message>
        <source>Степень</source>
        <translation>Degree</translation>
    </message>
    <message>
        <source>Аффинна</source>
        <translation>Affine</translation>
    </message>
    <message>
        <source>Измерено</source>
        <translation>Measured</translation>
    </message>
    <message>
        <source>Самый слабый раунд: %1 (наибольшая вероятность разности, затем корреляция, затем аффинные биты).</source>
        <translation>Weakest round: %1 (the largest differential probability, then correlation, then affine bits).</translation>
    </message>
    <message>
        <source>Аффинных битов</source>
        <translation>Affine bits</translation>
    </message>
    <message>
        <source>Наибольшая δ/2&lt;sup&gt;L&lt;/sup&gt; (длина)</source>
        <translation>Largest δ/2&lt;sup&gt;L&lt;/sup&gt; (length)</translation>
    </message>
    <message>
        <source>Наибольшая Λ/2&lt;sup&gt;L&lt;/sup&gt; (длина)</source>
        <translation>Largest Λ/2&lt;sup&gt;L&lt;/sup&gt; (length)</translation>
    </message>
    <message>
        <source>Лавинный эффект</source>
        <translation>Avalanche effect</translation>
    </message>
    <message>
        <source>Блочное преобразование ключа на отдельных блоках, без сцепления.</source>
        <translation>The key&apos;s block transform on single blocks, without chaining.</translation>
    </message>
    <message>
        <source>Образцов</source>
        <translation>Samples</translation>
    </message>
    <message>
        <source>Изменённых битов выхода на бит входа</source>
        <translation>Output bits flipped per input bit</translation>
    </message>
    <message>
        <source>(идеал 120)</source>
        <translation>(ideal 120)</translation>
    </message>
    <message>
        <source>Самый слабый бит входа</source>
        <translation>Weakest input bit</translation>
    </message>
    <message>
        <source>Наибольшее отклонение от 0,5</source>
        <translation>Largest deviation from 0.5</translation>
    </message>
    <message>
        <source>%1 (бит входа %2, бит выхода %3)</source>
        <translation>%1 (input bit %2, output bit %3)</translation>
    </message>
    <message>
        <source>Образцов для ключа</source>
        <translation>Key samples</translation>
    </message>
    <message>
        <source>Чувствительность к ключу</source>
        <translation>Key sensitivity</translation>
    </message>
    <message>
        <source>не измерялась</source>
        <translation>not measured</translation>
    </message>
    <message>
        <source>наименьшая %1 (бит ключа %2 из %3), средняя %4</source>
        <translation>smallest %1 (key bit %2 of %3), mean %4</translation>
    </message>
    <message>
        <source>Матрица: бит входа сверху вниз, бит выхода слева направо; белый — доля 0,5, синий — меньше, красный — больше.</source>
        <translation>The matrix: input bit downwards, output bit across; white is a share of 0.5, blue less, red more.</translation>
    </message>
    <message>
        <source>Среднее число изменённых битов после первых r раундов (пунктир — идеал 120):</source>
        <translation>The mean number of bits flipped after the first r rounds (dashed: the ideal 120):</translation>
    </message>
    <message>
        <source>Изменено битов</source>
        <translation>Bits flipped</translation>
    </message>
    <message>
        <source>Путь блока по раундам</source>
        <translation>A block through the rounds</translation>
    </message>
    <message>
        <source>Блок (верхняя строка) и его двойник с изменённым битом 0 (нижняя строка), шестнадцатеричными цифрами.</source>
        <translation>The block (upper line) and its twin with bit 0 flipped (lower line), in hexadecimal digits.</translation>
    </message>
    <message>
        <source>Вектор сцепления: &lt;span class=&quot;mono&quot;&gt;%1&lt;/span&gt;.</source>
        <translation>Chaining vector: &lt;span class=&quot;mono&quot;&gt;%1&lt;/span&gt;.</translation>
    </message>
    <message>
        <source>Различий</source>
        <translation>Differing</translation>
    </message>
    <message>
        <source>вход + вектор</source>
        <translation>input + vector</translation>
    </message>
    <message>
        <source>вход</source>
        <translation>input</translation>
    </message>
    <message>
        <source>Девять наборов данных</source>
        <translation>The nine data sets</translation>
    </message>
    <message>
        <source>Потоков: %1 по %2 битов в каждом наборе, α = %3; доля прошедших должна лежать в %4 .. %5. Ячейка — процент прошедших потоков, средний по подтестам; * — тест не пройден.</source>
        <translation>Streams: %1 of %2 bits per data set, α = %3; the proportion passing must lie in %4 .. %5. A cell is the per cent of streams passing, averaged over the sub-tests; * marks a failed test.</translation>
    </message>
    <message>
        <source>Тест</source>
        <translation>Test</translation>
    </message>
    <message>
        <source>Как получен отчёт</source>
        <translation>How the report was made</translation>
    </message>
    <message>
        <source>Версия</source>
        <translation>Version</translation>
    </message>
    <message>
        <source>Запуск</source>
        <translation>Made by</translation>
    </message>
    <message>
        <source>Зерно</source>
        <translation>Seed</translation>
    </message>
    <message>
        <source>Потоков</source>
        <translation>Streams</translation>
    </message>
    <message>
        <source>Дата</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>Время работы</source>
        <translation>Time taken</translation>
    </message>
    <message>
        <source>%1 с</source>
        <translation>%1 s</translation>
    </message>
    <message>
        <source>Отчёт о ключе</source>
        <translation>Key report</translation>
    </message>
    <message>
        <source>ru</source>
        <comment>the page&apos;s language code</comment>
        <translation>en</translation>
    </message>
    <message>
        <source>Шаг</source>
        <translation>Step</translation>
    </message>
    <message>
        <source>Блок и двойник</source>
        <translation>Block and twin</translation>
    </message>
    <message>
        <source>замена</source>
        <translation>substitution</translation>
    </message>
    <message>
        <source>+ ключ</source>
        <translation>+ key</translation>
    </message>
</context>
<context>
    <name>Language</name>
    <message>
        <source>--lang: укажите язык, ru или en</source>
        <translation>--lang: name a language, ru or en</translation>
    </message>
    <message>
        <source>--lang: языка «%1» нет, есть ru и en</source>
        <translation>--lang: there is no language &quot;%1&quot;, only ru and en</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Шифр Тиреон [Версия 5.0.3]</source>
        <translation>Tireon cipher [Version 5.0.3]</translation>
    </message>
    <message>
        <source>Схемы работы алгоритма</source>
        <translation>How the algorithm works</translation>
    </message>
    <message>
        <source>Шифрование</source>
        <translation>Encryption</translation>
    </message>
    <message>
        <source>Нормировка</source>
        <translation>Normalization</translation>
    </message>
    <message>
        <source>Сцепка</source>
        <translation>Chaining</translation>
    </message>
    <message>
        <source>Тест 1</source>
        <translation>Test 1</translation>
    </message>
    <message>
        <source>Тест 2</source>
        <translation>Test 2</translation>
    </message>
    <message>
        <source>Тест 3</source>
        <translation>Test 3</translation>
    </message>
    <message>
        <source>Генератор конфигурационного ключа</source>
        <translation>Configuration key generator</translation>
    </message>
    <message>
        <source>Получение файла</source>
        <translation>Decrypting a file</translation>
    </message>
    <message>
        <source>Генератор неприводимых многочленов, операции алгоритма</source>
        <translation>Irreducible polynomial generator, operations of the algorithm</translation>
    </message>
    <message>
        <source>Калькулятор обратных многочленов (поле mod2)</source>
        <translation>Inverse polynomials (field mod 2)</translation>
    </message>
    <message>
        <source>Неприводимый многочлен</source>
        <translation>Irreducible polynomial</translation>
    </message>
    <message>
        <source>Исходный многочлен</source>
        <translation>Source polynomial</translation>
    </message>
    <message>
        <source>Вычислить обратный многочлен
{Операция замены}
Алгоритм Евклида</source>
        <translation>Compute the inverse polynomial
{Substitution step}
Euclid&apos;s algorithm</translation>
    </message>
    <message>
        <source>Операции (по mod бит в сегменте)</source>
        <translation>Operations (modulo the segment&apos;s bits)</translation>
    </message>
    <message>
        <source>Сложение</source>
        <translation>Addition</translation>
    </message>
    <message>
        <source>Вычитание</source>
        <translation>Subtraction</translation>
    </message>
    <message>
        <source>Генерация и тестирование неприводимых мн-нов</source>
        <translation>Generating and testing irreducible polynomials</translation>
    </message>
    <message>
        <source>Матрица Берлекемпа</source>
        <translation>Berlekamp matrix</translation>
    </message>
    <message>
        <source>Результат:</source>
        <translation>Result:</translation>
    </message>
    <message>
        <source>Степень:</source>
        <translation>Degree:</translation>
    </message>
    <message>
        <source>Попытки:</source>
        <translation>Attempts:</translation>
    </message>
    <message>
        <source>Кол-во:</source>
        <translation>Count:</translation>
    </message>
    <message>
        <source>Неприводим</source>
        <translation>Irreducible</translation>
    </message>
    <message>
        <source>? мс</source>
        <translation>? ms</translation>
    </message>
    <message>
        <source>Тестировать</source>
        <translation>Test</translation>
    </message>
    <message>
        <source>Генерировать</source>
        <translation>Generate</translation>
    </message>
    <message>
        <source>Настройка параметров раунда</source>
        <translation>Round settings</translation>
    </message>
    <message>
        <source>Количество раундов:</source>
        <translation>Number of rounds:</translation>
    </message>
    <message>
        <source>Конфигурационный ключ (КК)</source>
        <translation>Configuration key (CK)</translation>
    </message>
    <message>
        <source>Открыть</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>Сохранить</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Сгенерировать</source>
        <translation>Generate</translation>
    </message>
    <message>
        <source>ДВ</source>
        <translation>GR</translation>
    </message>
    <message>
        <source>Временный ключ (ВК)</source>
        <translation>Temporary key (TK)</translation>
    </message>
    <message>
        <source>Файл</source>
        <translation>File</translation>
    </message>
    <message>
        <source>Исходный текст (ИТ)</source>
        <translation>Plaintext (PT)</translation>
    </message>
    <message>
        <source>Двоичный вид</source>
        <translation>Binary view</translation>
    </message>
    <message>
        <source>Введите текст для шифрования...</source>
        <translation>Type a text to encrypt...</translation>
    </message>
    <message>
        <source>Зашифровать</source>
        <translation>Encrypt</translation>
    </message>
    <message>
        <source>Расшифровать</source>
        <translation>Decrypt</translation>
    </message>
    <message>
        <source>Шифртекст (ШТ)</source>
        <translation>Ciphertext (CT)</translation>
    </message>
    <message>
        <source>(0 бит)</source>
        <translation>(0 bits)</translation>
    </message>
    <message>
        <source>Оценка СП</source>
        <translation>Randomness</translation>
    </message>
    <message>
        <source>Включить</source>
        <translation>On</translation>
    </message>
    <message>
        <source>Критерий 1:</source>
        <translation>Criterion 1:</translation>
    </message>
    <message>
        <source>Критерий 2:</source>
        <translation>Criterion 2:</translation>
    </message>
    <message>
        <source>Тест 960 ТЕКСТ UNICODE</source>
        <translation>Test 960 UNICODE TEXT</translation>
    </message>
    <message>
        <source>Тест 960 00000000</source>
        <translation>Test 960 00000000</translation>
    </message>
    <message>
        <source>Тест 960 RANDOM</source>
        <translation>Test 960 RANDOM</translation>
    </message>
    <message>
        <source>Тест 5040 ТЕКСТ UNICODE</source>
        <translation>Test 5040 UNICODE TEXT</translation>
    </message>
    <message>
        <source>Тест 5040 00000000</source>
        <translation>Test 5040 00000000</translation>
    </message>
    <message>
        <source>Тест 5040 RANDOM</source>
        <translation>Test 5040 RANDOM</translation>
    </message>
    <message>
        <source>Тест 24480 ТЕКСТ UNICODE</source>
        <translation>Test 24480 UNICODE TEXT</translation>
    </message>
    <message>
        <source>Тест 24480 00000000</source>
        <translation>Test 24480 00000000</translation>
    </message>
    <message>
        <source>Тест 24480 RANDOM</source>
        <translation>Test 24480 RANDOM</translation>
    </message>
    <message>
        <source>Открыть файл</source>
        <translation>Open file</translation>
    </message>
    <message>
        <source>Тестирование файла</source>
        <translation>Test a file</translation>
    </message>
    <message>
        <source>Откройте файл!</source>
        <translation>Open a file!</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p align=&quot;center&quot;&gt;0 мс&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p align=&quot;center&quot;&gt;0 ms&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>%1 мс</source>
        <translation>%1 ms</translation>
    </message>
    <message>
        <source>Керуки (*.keruk);;Все файлы (*)</source>
        <translation>Key files (*.keruk);;All files (*)</translation>
    </message>
    <message>
        <source>Сохранение Общего Ключа (ОК) шифра Кварден</source>
        <translation>Save the whole key (WK) of the Kvarden cipher</translation>
    </message>
    <message>
        <source>Откройте файл Общего Ключа (ОК) шифра Кварден</source>
        <translation>Open a whole key (WK) file of the Kvarden cipher</translation>
    </message>
    <message>
        <source>Ошибка в файле ключа: файл не удалось открыть.</source>
        <translation>Error in the key file: the file could not be opened.</translation>
    </message>
    <message>
        <source>Выберите файл для тестирования</source>
        <translation>Choose a file to test</translation>
    </message>
    <message>
        <source>Все файлы (*)</source>
        <translation>All files (*)</translation>
    </message>
    <message>
        <source>Тестирование...</source>
        <translation>Testing...</translation>
    </message>
    <message>
        <source>Тестирование завершено!</source>
        <translation>Testing finished!</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p align=&apos;center&apos;&gt;%1 мс&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p align=&apos;center&apos;&gt;%1 ms&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>Прервать</source>
        <translation>Abort</translation>
    </message>
    <message>
        <source>Выберите файл для шифрования</source>
        <translation>Choose a file to encrypt</translation>
    </message>
    <message>
        <source>Выберите файл для расшифрования</source>
        <translation>Choose a file to decrypt</translation>
    </message>
    <message>
        <source>Керуны (*.kerun);;Все файлы (*)</source>
        <translation>Encrypted files (*.kerun);;All files (*)</translation>
    </message>
    <message>
        <source>Отменить</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Анализ ключа…</source>
        <translation>Key analysis…</translation>
    </message>
    <message>
        <source>Открыть окно анализа ключа: путь блока через раунды</source>
        <translation>Open the key analysis window: a block&apos;s way through the rounds</translation>
    </message>
    <message>
        <source>Отменено</source>
        <translation>Undo</translation>
    </message>
    <message>
        <source>Отменить последнее изменение ключа (Ctrl+Z)</source>
        <translation>Undo the last change of the key (Ctrl+Z)</translation>
    </message>
    <message>
        <source>Повторить отменённое изменение ключа (Ctrl+Shift+Z)</source>
        <translation>Redo the undone change of the key (Ctrl+Shift+Z)</translation>
    </message>
    <message>
        <source>Файл готов к расшифрованию текущим ключом: нажмите «Расшифровать».</source>
        <translation>The file is ready to be decrypted with the current key: press &quot;Decrypt&quot;.</translation>
    </message>
    <message>
        <source>Критерий 2: доля различных пар соседних слов среди всех пар слов. 100 % — все пары различны, как у случайных бит; чем меньше, тем больше повторов.</source>
        <translation>Criterion 2: the share of distinct pairs of adjacent words among all pairs of words. 100 % means every pair differs, as for random bits; the lower, the more repetition.</translation>
    </message>
    <message>
        <source>шифртекст</source>
        <translation>the ciphertext</translation>
    </message>
    <message>
        <source>временный ключ</source>
        <translation>the temporary key</translation>
    </message>
    <message>
        <source>вектор сцепки</source>
        <translation>the chaining vector</translation>
    </message>
    <message>
        <source>файл %1</source>
        <translation>the file %1</translation>
    </message>
    <message>
        <source>Оценивается: %1, %2 бит</source>
        <translation>Judged: %1, %2 bits</translation>
    </message>
    <message>
        <source>мера хаоса: доля различных пар слов</source>
        <translation>measure of chaos: share of distinct word pairs</translation>
    </message>
    <message>
        <source>Отменить</source>
        <comment>undo a key change</comment>
        <translation>Undo</translation>
    </message>
    <message>
        <source>Повторить</source>
        <comment>redo a key change</comment>
        <translation>Redo</translation>
    </message>
</context>
<context>
    <name>NistTab</name>
    <message>
        <source>Источник:</source>
        <translation>Source:</translation>
    </message>
    <message>
        <source>Что проверить: биты выбранного файла, все девять наборов данных текущего ключа или один из них</source>
        <translation>What to test: the bits of the chosen file, all nine data sets of the current key, or one of them</translation>
    </message>
    <message>
        <source>Файл</source>
        <translation>File</translation>
    </message>
    <message>
        <source>Все девять наборов данных</source>
        <translation>All nine data sets</translation>
    </message>
    <message>
        <source>Файл, биты которого проверяются: байты старшим битом вперёд или, с флажком «Цифры 0 и 1», текст из цифр</source>
        <translation>The file whose bits are tested: bytes, most significant bit first, or, with “Digits 0 and 1” checked, digit text</translation>
    </message>
    <message>
        <source>путь к файлу</source>
        <translation>path to the file</translation>
    </message>
    <message>
        <source>Выбрать файл для проверки</source>
        <translation>Choose the file to test</translation>
    </message>
    <message>
        <source>Выбрать…</source>
        <translation>Choose…</translation>
    </message>
    <message>
        <source>Файл — текст: цифры 0 и 1 — биты, все прочие символы пропускаются (как tireon-cli nist --bits)</source>
        <translation>The file is text: the digits 0 and 1 are bits, every other character is skipped (as tireon-cli nist --bits)</translation>
    </message>
    <message>
        <source>Цифры 0 и 1</source>
        <translation>Digits 0 and 1</translation>
    </message>
    <message>
        <source>Потоки K:</source>
        <translation>Streams K:</translation>
    </message>
    <message>
        <source>Сколько потоков проверить; «по умолчанию» — 100 для набора данных и все целые потоки файла, как в tireon-cli</source>
        <translation>How many streams to test; “default” is 100 for a data set and every whole stream of a file, as in tireon-cli</translation>
    </message>
    <message>
        <source>по умолчанию</source>
        <translation>default</translation>
    </message>
    <message>
        <source>Длина N:</source>
        <translation>Length N:</translation>
    </message>
    <message>
        <source>Битов в одном потоке</source>
        <translation>Bits in one stream</translation>
    </message>
    <message>
        <source>Зерно:</source>
        <translation>Seed:</translation>
    </message>
    <message>
        <source>Число, из которого наборы данных берутся воспроизводимо, как с --seed в tireon-cli; пусто — случайные</source>
        <translation>A number from which the data sets are drawn reproducibly, as with --seed in tireon-cli; empty: random</translation>
    </message>
    <message>
        <source>случайное</source>
        <translation>random</translation>
    </message>
    <message>
        <source>Альфа:</source>
        <translation>Alpha:</translation>
    </message>
    <message>
        <source>Уровень значимости: поток проходит подтест, когда его P-значение не меньше альфы</source>
        <translation>Significance level: a stream passes a sub-test when its P-value is at least alpha</translation>
    </message>
    <message>
        <source>Прогнать пятнадцать статистических тестов на выбранных потоках</source>
        <translation>Run the fifteen statistical tests on the chosen streams</translation>
    </message>
    <message>
        <source>Запустить</source>
        <translation>Run</translation>
    </message>
    <message>
        <source>По каждому набору данных и тесту — процент прошедших потоков, усреднённый по подтестам; * и красный цвет — тест не пройден. Строка выбирает набор для таблицы ниже.</source>
        <translation>Per data set and test, the per cent of streams passing, averaged over the sub-tests; * and red mark a failed test. A row chooses the data set for the table below.</translation>
    </message>
    <message>
        <source>По каждому тесту и подтесту: доля прошедших потоков и диапазон, в котором она должна лежать, P-значение равномерности P-значений и вердикт; провалы выделены красным</source>
        <translation>Per test and sub-test: the proportion of streams passing and the range it must lie in, the P-value of the uniformity of the P-values, and the verdict; failures are marked in red</translation>
    </message>
    <message>
        <source>P-значения потоков в подтесте, выбранном в таблице, по десяти интервалам; линия — равномерное ожидание</source>
        <translation>The streams&apos; P-values in the sub-test chosen in the table, in ten bins; the line is the uniform expectation</translation>
    </message>
    <message>
        <source>Записать все P-значения в JSON так же, как tireon-cli nist --json</source>
        <translation>Write every P-value as JSON, as tireon-cli nist --json does</translation>
    </message>
    <message>
        <source>Сохранить JSON…</source>
        <translation>Save JSON…</translation>
    </message>
    <message>
        <source>Записать таблицу тестов в CSV: строка на тест и подтест (набор данных, тест, подтест, доля, диапазон, равномерность, вердикт)</source>
        <translation>Write the table of tests as CSV: a row per test and sub-test (data set, test, sub-test, proportion, range, uniformity, verdict)</translation>
    </message>
    <message>
        <source>Сохранить CSV…</source>
        <translation>Save CSV…</translation>
    </message>
</context>
<context>
    <name>Program</name>
    <message>
        <source>tireon: стандартный вывод не удалось записать
</source>
        <translation>tireon: standard output could not be written
</translation>
    </message>
    <message>
        <source>Подробнее: tireon --help</source>
        <translation>Try &apos;tireon --help&apos; for more information.</translation>
    </message>
    <message>
        <source>неизвестный параметр %1</source>
        <translation>unknown option %1</translation>
    </message>
    <message>
        <source>не больше одного файла ключа, а не %1</source>
        <translation>one key file at most, not %1</translation>
    </message>
    <message>
        <source>не больше одного зашифрованного файла, а не %1</source>
        <translation>one encrypted file at most, not %1</translation>
    </message>
    <message>
        <source>Использование: tireon [ПАРАМЕТР] [ФАЙЛ_КЛЮЧА] [ФАЙЛ.kerun]
Открывает рабочее место блочного шифра Тиреон с блоком 240 бит. С ФАЙЛОМ_КЛЮЧА (файлом ключа
«.keruk») окно открывается с этим ключом; ключ, который окно не принимает, оно называет и оставляет
свой. С зашифрованным ФАЙЛОМ.kerun окно открывается на странице файлов, готовое расшифровать его
текущим ключом по нажатию «Расшифровать».

Параметры:
  -h, --help     Показывает эту справку и завершает работу.
  -v, --version  Показывает версию и завершает работу.
  --lang ru|en   Язык окна, русский или английский, какой бы ни была локаль.

Принимаются и стандартные параметры программ Qt, например -platform или -style.
</source>
        <translation>Usage: tireon [OPTION] [KEYFILE] [FILE.kerun]
Opens the Tireon workbench for the 240-bit block cipher. With KEYFILE (a &quot;.keruk&quot; key file) the
window starts with that key loaded; a key it refuses is named in the window, which keeps its own. With
an encrypted FILE.kerun the window opens on its file page, ready to decrypt that file with the current
key when &quot;Decrypt&quot; is pressed.

Options:
  -h, --help     Prints this help and exits.
  -v, --version  Prints the version and exits.
  --lang ru|en   The window&apos;s language, Russian or English, whatever the locale.

The standard options of Qt programs, such as -platform or -style, are accepted as well.
</translation>
    </message>
</context>
<context>
    <name>SubstitutionTab</name>
    <message>
        <source>Стойкость замены сегмента каждой длины L, что есть в ключе: δ — дифференциальная равномерность, Λ — линейность, их доли от 2^L; «&lt;=» и «&gt;=» отмечают доказанные границы для длин, не измеренных полностью</source>
        <translation>How the substitution of each segment length L in the key resists attacks: δ the differential uniformity, Λ the linearity, and their shares of 2^L; &quot;&lt;=&quot; and &quot;&gt;=&quot; mark proven bounds for lengths not measured in full</translation>
    </message>
    <message>
        <source>По раундам: биты в сегментах с аффинной заменой и наибольшие δ/2^L и Λ/2^L одного сегмента (в скобках — длина такого сегмента); самый слабый раунд выделен</source>
        <translation>Per round: the bits in segments with an affine substitution and the largest δ/2^L and Λ/2^L of a single segment (that segment&apos;s length in brackets); the weakest round is highlighted</translation>
    </message>
</context>
<context>
    <name>SupportWindow</name>
    <message>
        <source>Процесс выполняется...</source>
        <translation>Working...</translation>
    </message>
</context>
<context>
    <name>WindowHints</name>
    <message>
        <source>Открывает диапазоны длин сегментов и доли P1–P3, по которым генерируется ключ.</source>
        <translation>Opens the ranges of segment lengths and the shares P1–P3 the key is generated from.</translation>
    </message>
    <message>
        <source>Возвращает к открытию, сохранению и генерации конфигурационного ключа.</source>
        <translation>Back to opening, saving and generating the configuration key.</translation>
    </message>
    <message>
        <source>Показывает оценку случайности шифртекста по двум критериям.</source>
        <translation>Shows how random the ciphertext is by the two criteria.</translation>
    </message>
    <message>
        <source>Показывает сообщение после нормировки: блок нормировки перед текстом.</source>
        <translation>Shows the message after normalization: the normalization block before the text.</translation>
    </message>
    <message>
        <source>Показывает вектор сцепки блоков и включает или выключает сцепку.</source>
        <translation>Shows the chaining vector and turns chaining on or off.</translation>
    </message>
    <message>
        <source>Критерий 1: «+», если числа нулей и единиц лежат в допустимых границах.</source>
        <translation>Criterion 1: &quot;+&quot; when the numbers of zeros and ones lie within the bounds.</translation>
    </message>
    <message>
        <source>Критерий 2: доля чёрных точек диаграммы рассеяния, мера хаотичности.</source>
        <translation>Criterion 2: the share of black points in the scatter picture, a measure of chaos.</translation>
    </message>
    <message>
        <source>Диаграмма рассеяния: каждая точка — пара соседних слов бит.</source>
        <translation>Scatter picture: each point is a pair of adjacent bit words.</translation>
    </message>
    <message>
        <source>XY: число бит в каждой координате точки диаграммы.</source>
        <translation>XY: the number of bits in each coordinate of a point.</translation>
    </message>
    <message>
        <source>Лишние: белые точки сверх тех, что заполнило бы сообщение этой длины.</source>
        <translation>Surplus: white points beyond those a message of this length could fill.</translation>
    </message>
    <message>
        <source>Нижняя граница &lt; число нулей &lt; верхняя граница.</source>
        <translation>Lower bound &lt; number of zeros &lt; upper bound.</translation>
    </message>
    <message>
        <source>Нижняя граница &lt; число единиц &lt; верхняя граница.</source>
        <translation>Lower bound &lt; number of ones &lt; upper bound.</translation>
    </message>
    <message>
        <source>Время последнего задания с файлом.</source>
        <translation>The time of the last file job.</translation>
    </message>
</context>
<context>
    <name>Workbench</name>
    <message>
        <source>Внимание! Текст должен быть кратен %1. Добавляйте или убирайте знаки до тех пор, пока текст не станет кратным %1.</source>
        <translation>Attention! The text must be a multiple of %1. Add or remove characters until it is a multiple of %1.</translation>
    </message>
    <message>
        <source>(%1 бит)</source>
        <translation>(%1 bits)</translation>
    </message>
    <message>
        <source>Результат не является допустимым текстом (неверный ключ или настройка сцепки?)</source>
        <translation>The result is not valid text (wrong key or chaining setting?)</translation>
    </message>
</context>
</TS>
